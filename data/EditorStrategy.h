#pragma once
#include "data/DataManager.h"

// Runs inside the editor (QUARRION_EDITOR=1): the local record only, no game services at all.
class EditorStrategy final : public DataManager::Strategy {
public:
    explicit EditorStrategy(DataManager& manager) : Strategy(manager) {}
    const char* Name() const override { return "EditorStrategy"; }
    WaitHandle DownloadSavedGame() override;
};
