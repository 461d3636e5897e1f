#pragma once

// One experience level: the six percentage bonuses the generation strategies add to their weights, and
// the destroyed blocks to collect in this level to reach the next one. Values may be negative.
class LevelData {
public:
    LevelData(float simplePercent, float bombPercent, float stonePercent, float perimeter1Percent,
              float perimeter2Percent, float perimeter3Percent, int blocksCount)
        : _simplePercent(simplePercent), _bombPercent(bombPercent), _stonePercent(stonePercent),
          _perimeter1Percent(perimeter1Percent), _perimeter2Percent(perimeter2Percent),
          _perimeter3Percent(perimeter3Percent), _blocksCount(blocksCount)
    {
    }

    float SimplePercent() const { return _simplePercent; }
    float BombPercent() const { return _bombPercent; }
    float StonePercent() const { return _stonePercent; }
    float Perimeter1Percent() const { return _perimeter1Percent; }
    float Perimeter2Percent() const { return _perimeter2Percent; }
    float Perimeter3Percent() const { return _perimeter3Percent; }
    int BlocksCount() const { return _blocksCount; }

    bool operator==(const LevelData&) const = default;

private:
    float _simplePercent;
    float _bombPercent;
    float _stonePercent;
    float _perimeter1Percent;
    float _perimeter2Percent;
    float _perimeter3Percent;
    int _blocksCount;
};
