#pragma once

// The player's experience as the record keeps it: the 0-based level index and the blocks collected
// toward the next level. Read only: a game's blocks reach the record through its settlement.
class ExperienceRecord {
public:
    virtual ~ExperienceRecord() = default;
    virtual int Level() const = 0;
    virtual int CollectedBlocks() const = 0;
};
