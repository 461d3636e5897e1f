/*
 * Runs the opening strategy as a coroutine with one turn per co_yield: first a figure, then an
 * announcing turn and a dropping turn in alternation. The phase is set before the yield, so while
 * the coroutine is suspended it tells which turn was last handed out, and a restored strategy can
 * resume from it.
 */
#include "board/Strategy0.h"

#include "board/OpeningFigure.h"
#include "engine/core/Random.h"
#include "localisation/LocalizationManager.h"
#include "pieces/Cell.h"
#include "util/ListExtensions.h"

TurnSequence Strategy0::GenerationEnumerator()
{
    if (Phase() == TurnPhase::Opening) {
        const int figure = _figureIndex ? *_figureIndex : Random::Range(0, OpeningFigure::Count);
        SetPhase(TurnPhase::Announcing);
        co_yield StartOnBoard(FiguresGeneratorRoutine(figure));
    }
    // A restored strategy takes up its rhythm where the saved one stood.
    if (Phase() == TurnPhase::Dropped)
        while (TakeSkipTurn())
            co_yield WaitHandle();
    // After the figure the phase is Announcing, so turn 2 announces and turn 3 drops; a strategy
    // restored as Announced goes straight to the drop.
    while (true) {
        if (Phase() != TurnPhase::Announced) {
            SetNextBlockTemplate(&BlockTemplate(0));
            SetPhase(TurnPhase::Announced);
            co_yield WaitHandle();
        }
        // Pending skip turns put off the drop: they are used up first, then the block is announced
        // again before it falls.
        if (Skipping()) {
            SetPhase(TurnPhase::Dropped);
            while (TakeSkipTurn())
                co_yield WaitHandle();
            continue;
        }
        SetNextBlockTemplate(nullptr);
        SetPhase(TurnPhase::Dropped);
        co_yield StartOnBoard(GenerateBlocksRoutine(BlockTemplate(0), 1));
        while (TakeSkipTurn())
            co_yield WaitHandle();
    }
}

WaitHandle Strategy0::LayFigure(int index) { return StartOnBoard(FiguresGeneratorRoutine(index)); }

Routine Strategy0::FiguresGeneratorRoutine(int index)
{
    const OpeningFigure& figure = OpeningFigure::All().at(static_cast<std::size_t>(index));
    Board().BannerRequested(Banner{Banner::MessageType::Regular, figure.scheme, 1.0f,
                                   LocalizationManager::Instance().GetText(figure.code)});
    for (const OpeningFigure::Step& step : figure.steps) {
        if (step.kind == OpeningFigure::Step::Kind::Wait)
            co_await Wait::Seconds(step.seconds);
        else
            co_await CreateBlocks(step.type, step.atOnce, step.damaged, step.cells);
    }
}

Routine Strategy0::GenerateBlocksRoutine(const Template& blockTemplate, int count)
{
    std::vector<Cell*> cells = Board().GetEmptyCells();
    // With no empty cell the loop places nothing and the turn still ends normally.
    for (int i = 0; i < count && !cells.empty(); ++i)
        co_await CreateBlock(blockTemplate, *ListExtensions::PopRandom(cells), AnimationDuration(), AnimationEase());
}
