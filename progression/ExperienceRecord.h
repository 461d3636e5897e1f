#pragma once

// The player's experience as the record keeps it: the 0-based level index and the blocks collected
// toward the next level. Writes persist at once.
class ExperienceRecord {
public:
    virtual ~ExperienceRecord() = default;
    virtual int Level() const = 0;
    virtual int CollectedBlocks() const = 0;
    virtual void WriteLevel(int value) = 0;
    virtual void WriteCollectedBlocks(int value) = 0;
};
