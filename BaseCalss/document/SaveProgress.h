#pragma once

// The status bar's progress of a save or an export, which only reads the project: shown
// after its delay, and while it shows the window repaints at its reports and input given
// meanwhile is dropped (CProgressKeepsPainted). Null without a window.
#include "BaseCalss/document/MainFrameLink.h"

#include <memory>

std::unique_ptr<CDocumentProgress> CreateSaveProgress();
