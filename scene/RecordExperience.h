#pragma once
#include "data/DataManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "progression/ExperienceRecord.h"

// The experience panel's view of the player record: the level and the collected blocks as the data
// store keeps them, every write persisted by the store at once. It sits on the store's object, so it
// lives as long as the store.
class RecordExperience final : public Component, public ExperienceRecord {
public:
    void SetDataManager(DataManager* data) { _data = data; }

    // With the store gone (the scene closing) the progress reads as a new player's and is not kept.
    int Level() const override { return _data ? _data->Level() : 0; }
    int CollectedBlocks() const override { return _data ? _data->CollectedBlocks() : 0; }
    // Before the record is set up (or with the store gone) there is nothing to write into.
    void WriteLevel(int value) override
    {
        if (_data && _data->CurrentStrategy())
            _data->WriteLevel(value);
    }
    void WriteCollectedBlocks(int value) override
    {
        if (_data && _data->CurrentStrategy())
            _data->WriteCollectedBlocks(value);
    }

private:
    Ref<DataManager> _data;
};
