#pragma once

// Self-test cases of server projects: the archive is kept with the project on the server
// (its attachment of kind 1) instead of in a file beside a project file.
class CKalmoroDoc;

// Command 11280 for a server project: stores the test case of the shown capacity view as the
// project's attachment; message 25877 and nothing stored outside a capacity view. False
// when nothing was stored.
bool OnDBTestCaseSave(CKalmoroDoc& doc);
// Replays the test case stored with the open server project; in self-test mode a replay
// that cannot run fails (result 1, the main window closed).
bool LoadDBTestCase(CKalmoroDoc& doc);
// Replays the test case of the open document: a server project's or server portfolio's
// from its attachment, any other document's from its file.
bool ReplayTestCase(CKalmoroDoc& doc);
