/*
 * Holds the opening figures as plain data and hands them out as one shared, read-only array. Three
 * small helpers build the steps, so that each table entry reads as a list of block kinds and
 * cells. The steps only describe what to create or how long to wait; nothing here touches a board.
 * Cell coordinates run from -2 to 2 around the centre, and no figure uses the centre (0, 0) or
 * names a cell twice.
 */
#include "board/OpeningFigure.h"

namespace {
using Step = OpeningFigure::Step;
using Scheme = Banner::ColorScheme;

// Leaves atOnce false. The braces fill Step by position, so a change in the order of its fields
// must be repeated in all three helpers.
Step InTurn(BlockType type, std::vector<glm::ivec2> cells, bool damaged = false)
{
    return {Step::Kind::Create, type, false, damaged, std::move(cells), 0.0f};
}

// Differs from InTurn only in setting atOnce. In the table, damaged is passed as true for stones
// only.
Step AtOnce(BlockType type, std::vector<glm::ivec2> cells, bool damaged = false)
{
    return {Step::Kind::Create, type, true, damaged, std::move(cells), 0.0f};
}

// Only kind and seconds matter in a wait step; the block type is a filler and the cell list stays
// empty.
Step WaitFor(float seconds) { return {Step::Kind::Wait, BlockType::Simple, false, false, {}, seconds}; }

// The twelve cells whose coordinates add up to an even number, without the centre: (-1, 1) gives 0
// and belongs, (0, 1) gives 1 and does not. Two figures share the list, one with simple blocks and
// one with bombs, so an edit changes both.
const std::vector<glm::ivec2> ChessCells{{-2, 2}, {0, 2},   {2, 2},  {-1, 1},  {1, 1},  {-2, 0},
                                         {2, 0},  {-1, -1}, {1, -1}, {-2, -2}, {0, -2}, {2, -2}};

// Copies ChessCells, which is set up during static initialisation, so it must not run from another
// file's static initialiser, where that list might still be unbuilt.
std::array<OpeningFigure, OpeningFigure::Count> MakeFigures()
{
    constexpr BlockType S = BlockType::Simple;
    constexpr BlockType B = BlockType::Bomb;
    constexpr BlockType St = BlockType::Stone;
    // The number of entries must match Count. One entry too many does not compile, but one too few
    // does, and leaves a last figure with an empty code and no steps.
    return {{
        {"word corners", Scheme::Gray32, {InTurn(St, {{-2, 2}, {2, 2}, {2, -2}, {-2, -2}})}},
        {"word rounded corners",
         Scheme::Orange,
         {InTurn(S, {{-2, 1}, {-1, 2}, {2, 1}, {1, 2}, {2, -1}, {1, -2}, {-2, -1}, {-1, -2}})}},
        {"word arrows",
         Scheme::Yellow,
         {InTurn(S, {{-2, 1}, {-2, 2}, {-1, 2}, {2, -1}, {2, -2}, {1, -2}, {-1, -1}, {1, 1}})}},
        {"word sad smile",
         Scheme::Gray32,
         {InTurn(St, {{-1, 1}, {1, 1}}), InTurn(S, {{-2, -2}, {-1, -1}, {0, -1}, {1, -1}, {2, -2}})}},
        {"word smile",
         Scheme::Yellow,
         {InTurn(St, {{-1, 1}, {1, 1}}, true), InTurn(B, {{-2, -1}, {-1, -2}, {0, -2}, {1, -2}, {2, -1}})}},
        {"word longest perimeter chess",
         Scheme::Orange,
         {InTurn(S, {{-2, 2}, {0, 2}, {2, 2}, {2, 0}, {2, -2}, {0, -2}, {-2, -2}, {-2, 0}})}},
        {"word chess", Scheme::Green, {InTurn(S, ChessCells)}},
        {"word cross",
         Scheme::LightBlue,
         {InTurn(B, {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}, {-2, 2}, {2, 2}, {2, -2}, {-2, -2}})}},
        {"word lattice",
         Scheme::Orange,
         {InTurn(St, {{-2, 2}, {-2, 0}, {-2, -2}, {0, 2}, {0, -2}, {2, 2}, {2, 0}, {2, -2}}),
          AtOnce(B, {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}), AtOnce(St, {{0, 1}, {0, -1}}, true)}},
        {"word flower",
         Scheme::Purple,
         {InTurn(St, {{-2, -2}, {-1, -1}}), AtOnce(B, {{0, 1}, {1, 0}}), AtOnce(B, {{0, 2}, {2, 0}}),
          InTurn(St, {{1, 1}}, true), AtOnce(St, {{2, 1}, {1, 2}}, true)}},
        {"word frame",
         Scheme::Gray128,
         {AtOnce(St, {{-2, 1},
                      {-2, 2},
                      {-1, 2},
                      {1, 2},
                      {2, 2},
                      {2, 1},
                      {2, -1},
                      {2, -2},
                      {1, -2},
                      {-1, -2},
                      {-2, -2},
                      {-2, -1}}),
          WaitFor(1.0f)}},
        {"word bomb paradise", Scheme::Blue, {InTurn(B, ChessCells)}},
        {"word hearth",
         Scheme::Purple,
         {InTurn(B, {{-2, -2}}), AtOnce(St, {{-2, -1}, {-1, -2}}), AtOnce(B, {{-2, 0}, {0, -2}}),
          AtOnce(B, {{-2, 1}, {1, -2}}), AtOnce(St, {{-1, 2}, {2, -1}}), AtOnce(B, {{0, 2}, {2, 0}}),
          AtOnce(B, {{0, 1}, {1, 0}}), InTurn(S, {{-1, -1}}), AtOnce(S, {{-1, 0}, {0, -1}}),
          AtOnce(S, {{-1, 1}, {1, -1}})}},
        {"word circle",
         Scheme::Yellow,
         {InTurn(S, {{-1, 2},
                     {0, 2},
                     {1, 2},
                     {2, 1},
                     {2, 0},
                     {2, -1},
                     {1, -2},
                     {0, -2},
                     {-1, -2},
                     {-2, -1},
                     {-2, 0},
                     {-2, 1}})}},
        {"word spiral",
         Scheme::Purple,
         {InTurn(S, {{1, 0}, {2, -1}, {0, -2}, {-2, -2}, {-2, 0}, {-1, 2}, {1, 2}}),
          InTurn(B, {{2, 0}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {0, 2}, {2, 2}})}},
        {"word corridor",
         Scheme::Gray32,
         {AtOnce(St, {{-2, 2}, {-2, -2}}), AtOnce(St, {{-2, 1}, {-2, -1}}), AtOnce(St, {{0, -2}, {0, 2}}),
          AtOnce(St, {{0, -1}, {0, 1}}), AtOnce(St, {{1, -1}, {1, 1}}), AtOnce(St, {{2, -1}, {2, 1}}),
          AtOnce(B, {{1, 2}, {1, -2}, {2, 2}, {2, -2}})}},
        {"word labirint",
         Scheme::Gray32,
         {AtOnce(St, {{-1, 2}, {1, -2}}), AtOnce(St, {{-1, 1}, {1, -1}}), AtOnce(St, {{-1, 0}, {0, 1}, {2, -1}}),
          AtOnce(St, {{1, 1}, {-2, 0}, {-1, -1}})}},
    }};
}
}

const std::array<OpeningFigure, OpeningFigure::Count>& OpeningFigure::All()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference or to a figure inside it. The language makes this initialisation happen once, even
    // with several threads calling.
    static const std::array<OpeningFigure, Count> figures = MakeFigures();
    return figures;
}
