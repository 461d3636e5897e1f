/*
 * Drives the turns of a generation strategy and puts its blocks on the board. Each Generate call
 * advances the sequence supplied by the derived class by one step, and that sequence lays blocks
 * through CreateBlocks and CreateBlock, whose overloads all narrow down to the last one in the
 * file. That one records the block for the current turn and raises the board's generation events.
 * State and Restore carry the rhythm over to a new strategy object, and Restore has to come before
 * the first Generate.
 */
#include "board/Strategy.h"

#include "engine/DeferredRunner.h"
#include "engine/Waits.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"

namespace {
// A static inside a function is built on first use, so the source can be set from other static
// initialisers whatever order they run in.
std::function<LevelBonuses()>& LevelBonusesSource()
{
    static std::function<LevelBonuses()> source;
    return source;
}
}

LevelBonuses Platform::Strategy::CurrentLevelBonuses()
{
    const auto& source = LevelBonusesSource();
    return source ? source() : LevelBonuses{};
}

// There is one source for all strategies, so it outlasts a change of strategy. Whatever it
// captures must live as long as it is set; passing an empty function returns to the default
// bonuses.
void Platform::Strategy::SetLevelBonusesSource(std::function<LevelBonuses()> source)
{
    LevelBonusesSource() = std::move(source);
}

// The sequence is made on the first turn and not in the constructor, where the derived class's
// GenerationEnumerator could not be called yet; this also leaves time for Restore. The list is
// emptied first because advancing the sequence may already add blocks. Blocks laid one after
// another join later, so the list is complete only when the turn's handle is.
WaitHandle Platform::Strategy::Generate()
{
    _blocks.clear();
    if (!_enumerator)
        _enumerator.emplace(GenerationEnumerator());
    _enumerator->MoveNext();
    return _enumerator->Current();
}

// The announced template is stored as an index, since a pointer would mean nothing in a saved
// state: the template in slot 1 gives 1, and no announcement gives -1. The null test keeps an
// empty slot from matching when nothing is announced.
Platform::Strategy::TurnState Platform::Strategy::State() const
{
    TurnState state{_phase, _skipTurns, -1};
    const std::span<const Template* const> templates = _platform.BlockTemplates();
    for (int index = 0; index < static_cast<int>(templates.size()); ++index)
        if (_nextBlockTemplate && templates[static_cast<std::size_t>(index)] == _nextBlockTemplate)
            state.nextBlock = index;
    return state;
}

// Everything is checked before anything is written, so a refusal leaves the strategy as it was.
// With three templates, nextBlock may run from -1 to 2. A sequence that has already started is
// refused, because it would not move to the restored phase.
bool Platform::Strategy::Restore(const TurnState& state)
{
    const int templates = static_cast<int>(_platform.BlockTemplates().size());
    if (_enumerator || state.skipTurns < 0 || state.nextBlock < -1 || state.nextBlock >= templates)
        return false;
    // The comparison relies on Opening being the first phase declared and Dropped the last, so a
    // phase added outside them needs this test changed.
    if (state.phase < TurnPhase::Opening || state.phase > TurnPhase::Dropped)
        return false;
    _phase = state.phase;
    _skipTurns = state.skipTurns;
    _nextBlockTemplate = state.nextBlock < 0 ? nullptr : &_platform.GetBlockTemplate(state.nextBlock);
    return true;
}

// A negative number is stored as it is but acts like 0, since Skipping() asks for more than zero.
void Platform::Strategy::SetSkipTurns(int turns)
{
    _skipTurns = turns;
    _nextBlockTemplate = nullptr;
}

WaitHandle Platform::Strategy::StartOnBoard(Routine routine) const
{
    return _platform.StartRoutine(std::move(routine));
}

WaitHandle Platform::Strategy::CreateBlocks(BlockType type, bool atOnce, std::vector<glm::ivec2> positions)
{
    return CreateBlocks(type, atOnce, false, std::move(positions));
}

WaitHandle Platform::Strategy::CreateBlocks(BlockType type, bool atOnce, bool useDamagedStone,
                                            std::vector<glm::ivec2> positions)
{
    return StartOnBoard(CreateBlocksRoutine(type, atOnce, useDamagedStone, std::move(positions)));
}

// The positions are taken by value so that they live in the routine while it is suspended. Given
// three positions, atOnce drops all three together and waits until the last has landed; otherwise
// each one starts when the one before it has landed. The y of a position is the board's z.
Routine Platform::Strategy::CreateBlocksRoutine(BlockType type, bool atOnce, bool useDamagedStone,
                                                std::vector<glm::ivec2> positions)
{
    if (atOnce) {
        std::vector<WaitHandle> landings;
        for (const glm::ivec2& position : positions)
            landings.push_back(CreateBlock(type, useDamagedStone, position.x, position.y));
        co_await WaitAll(_platform, landings);
    } else {
        for (const glm::ivec2& position : positions)
            co_await CreateBlock(type, useDamagedStone, position.x, position.y);
    }
}

WaitHandle Platform::Strategy::CreateBlock(BlockType type, int x, int z) { return CreateBlock(type, false, x, z); }

WaitHandle Platform::Strategy::CreateBlock(BlockType type, bool useDamagedStone, int x, int z)
{
    return CreateBlock(static_cast<int>(type), useDamagedStone, x, z);
}

WaitHandle Platform::Strategy::CreateBlock(int templateIndex, int x, int z)
{
    return CreateBlock(templateIndex, false, x, z);
}

// A position off the board counts as done at once, so a figure may reach over the edge and only
// its cells on the board are filled.
WaitHandle Platform::Strategy::CreateBlock(int templateIndex, bool useDamagedStone, int x, int z)
{
    Cell* cell = _platform.GetCellByPosition(x, z);
    if (!cell)
        return WaitHandle::Completed();
    const Platform::BlockSettings settings = _platform.GetBlockSettings();
    return CreateBlock(_platform.GetBlockTemplate(templateIndex), useDamagedStone, *cell, settings.animationDuration,
                       settings.animationEase);
}

WaitHandle Platform::Strategy::CreateBlock(const Template& blockTemplate, Cell& cell, float animationDuration,
                                           Ease animationEase)
{
    return CreateBlock(blockTemplate, false, cell, animationDuration, animationEase);
}

// A skipped cell raises no events and adds nothing to the turn's list. The fall uses the timing
// given by the caller, while the move timing and the container come from the board's settings.
WaitHandle Platform::Strategy::CreateBlock(const Template& blockTemplate, bool useDamagedStone, Cell& cell,
                                           float animationDuration, Ease animationEase)
{
    // A cell holds one piece: a figure laid over blocks already there skips their cells.
    if (cell.GetBlock())
        return WaitHandle::Completed();
    const Platform::BlockSettings settings = _platform.GetBlockSettings();
    DestroyableBlock& block =
        DestroyableBlock::Factory::Create(blockTemplate, cell, animationDuration, animationEase, settings.moveDuration,
                                          settings.moveEase, *settings.blocksContainer);
    // The cast leaves other kinds of block alone, so the flag has an effect on stones only.
    if (useDamagedStone)
        if (auto* stone = dynamic_cast<StoneBlock*>(&block))
            stone->DestructImmediate(true);
    // Recorded before the event is raised, so a handler of BlocksGenerating already finds the
    // block in Blocks().
    _blocks.push_back(&block);
    _platform.BlocksGenerating();
    // The landing comes later, when the board may be gone; the Ref then gives null and no event is
    // raised.
    Ref<Platform> board(_platform);
    return OnComplete(block.Pull(), [board] {
        if (Platform* platform = board.Get())
            platform->BlocksGenerated();
    });
}
