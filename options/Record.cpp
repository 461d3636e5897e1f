/*
 * Builds one row of the ratings list and fades its texts in. Describe lays out the row with fully
 * transparent texts and, through its With hook, adds the component and calls Bind, which looks the
 * parts up by name. SetData then fills in the texts, and Start raises their opacity one frame
 * later. Bind has to come before everything else that touches the parts, because they are used
 * without further checks.
 */
#include "options/Record.h"

#include <stdexcept>

#include "engine/DeferredRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiTweens.h"
#include "screens/HudStyle.h"

namespace {
using namespace HudStyle;
}

Layout Record::Describe(const std::string& name)
{
    // The texts start see-through and fade in once the row is up.
    const glm::vec4 clear{TextColor.x, TextColor.y, TextColor.z, 0.0f};
    const glm::vec4 clearScore{CrystalTextColor.x, CrystalTextColor.y, CrystalTextColor.z, 0.0f};
    return Layout(name)
        .Sized({-1.0f, Height})
        .Row(24.0f, Alignment::MiddleLeft)
        .Children({
            Layout("Position")
                .Sized({120.0f, Height})
                .Literal("", 48.0f, {MutedTextColor.x, MutedTextColor.y, MutedTextColor.z, 0.0f}, true,
                         Alignment::MiddleLeft),
            Layout("NicknamePanel")
                .Sized({-1.0f, Height, 1.0f})
                .Add(Layout("Nickname").Stretch().Literal("", 48.0f, clear, false, Alignment::MiddleLeft)),
            Layout("Score").Sized({220.0f, Height}).Literal("", 48.0f, clearScore, true, Alignment::MiddleRight),
        })
        .With([](GameObject& row) { row.AddComponent<Record>().Bind(); });
}

void Record::Bind()
{
    GameObject& row = gameObject();
    GameObject* position = row.Find("Position");
    // The layout element and the text sit on the same "Position" object. The element is kept so
    // that the list can set the column's width through PositionLayoutElement.
    _positionLayoutElement = position ? position->GetComponent<LayoutElement>() : nullptr;
    _position = position ? position->GetComponent<Text>() : nullptr;
    GameObject* nickname = row.Find("NicknamePanel/Nickname");
    _nickname = nickname ? nickname->GetComponent<Text>() : nullptr;
    GameObject* score = row.Find("Score");
    _score = score ? score->GetComponent<Text>() : nullptr;
    // Failing here, while the row is being built, keeps SetData, Start and the accessors from
    // dereferencing an empty reference later. The names looked up above must match those given in
    // Describe.
    if (!_positionLayoutElement || !_position || !_nickname || !_score)
        throw std::logic_error("A ratings row lacks one of its parts");
    // The nickname is measured at its own size and cut to its panel, never shrunk.
    _nickname->SetShrinkToFit(false);
}

// Sets only the strings and leaves the colours alone, so the fade is not restarted. Position 3 is
// shown as "#3".
void Record::SetData(int position, const std::string& nickname, long long score)
{
    _position->SetText("#" + std::to_string(position));
    _nickname->SetText(nickname);
    _score->SetText(std::to_string(score));
}

void Record::Start()
{
    // The row can be destroyed before the delayed call runs, so the callback holds a Ref and tests
    // it instead of capturing a bare this.
    const Ref<Record> self(*this);
    DeferredRunner::RunAfterOneFrame([self] {
        if (!self)
            return;
        for (Text* text : {self->_position.Get(), self->_nickname.Get(), self->_score.Get()})
            Tweens::Fade(*text, 1.0f, FadeDuration);
    });
}
