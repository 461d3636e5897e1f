#pragma once
#include "data/DataManager.h"

// Sign-in or the cloud saved games are not usable: the local record only, with the best score still
// reconciled with the leaderboard whenever the player is or becomes signed in.
class LocalStrategy final : public DataManager::Strategy {
public:
    explicit LocalStrategy(DataManager& manager) : Strategy(manager) {}
    const char* Name() const override { return "LocalStrategy"; }
    WaitHandle DownloadSavedGame() override;
    // Nothing reaches the cloud this run: the next run with the cloud weighs these changes against it.
    void BeforeCommit(PlayerRecord& next) override { next.notUploaded = true; }
};
