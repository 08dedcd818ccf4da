#pragma once

class CKalmoroDoc;
struct SMcpRequest;

// The project result of the server project tools: the root pack's element reference with
// the server identity (projectId, versionId, clientId, lock, readOnly) and the note list;
// afterwards the note and skipped lists are empty.
void McpWriteSisProject(CKalmoroDoc& doc, SMcpRequest& request);
// After a successful upload: the document path becomes the project's server reference, the
// modified flag is cleared and the project result written.
void McpFinishSisSave(CKalmoroDoc& doc, SMcpRequest& request);
// The document path of the open server project.
void McpSetSisProjectPath(CKalmoroDoc& doc);
