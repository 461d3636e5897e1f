#pragma once
#include "data/DataManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "progression/ExperienceRecord.h"

// The experience panel's view of the player record: the level and the collected blocks as the data
// store keeps them (a game's settlement changes them). It sits on the store's object, so it
// lives as long as the store.
class RecordExperience final : public Component, public ExperienceRecord {
public:
    void SetDataManager(DataManager* data) { _data = data; }

    // With the store gone (the scene closing) the progress reads as a new player's and is not kept.
    int Level() const override { return _data ? _data->Level() : 0; }
    int CollectedBlocks() const override { return _data ? _data->CollectedBlocks() : 0; }

private:
    Ref<DataManager> _data;
};
