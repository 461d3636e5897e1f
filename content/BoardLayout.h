#pragma once

class Platform;
class Transform;

// Lays the board out in the active scene as the game shows it: the Platform with its 25 cells and
// their links, the grid lines, the block and shard containers, the voxel on the centre cell and the
// piece templates. Tests, the scenario runner and the game all build the board through it.
class BoardLayout {
public:
    struct Settings {
        float animationDuration = 0.4f;
        float moveDuration = 1.0f;  // 0.25 s per cell
        float waveDelay = 0.1f;
    };

    static Platform& Build(Transform* parent = nullptr);
    static Platform& Build(const Settings& settings, Transform* parent = nullptr);
};
