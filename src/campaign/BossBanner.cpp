// The boss's banner: built in code under the battle HUD, grown in with a tween and destroyed after a while.
#include "campaign/BossBanner.h"

#include <array>
#include <cctype>
#include <utility>

#include "campaign/FrontLineCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fx/Figure.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using platform::GameObject;

struct BossName {
    std::string_view kind;
    std::string_view name;
};
// Keys are compared exactly with the figure's kind, so they must match its spelling and case. A
// boss kind without an entry gets the general name from NameOf.
constexpr std::array<BossName, 10> BOSS_NAMES{{
    {"orc_grunt", "Orc Warlord"},
    {"orc_berserker", "Berserker Chief"},
    {"orc_hogrider", "Hog Rider Khan"},
    {"orc_tank", "Iron Brute"},
    {"orc_shaman", "Shaman Elder"},
    {"dragon", "Red Dragon"},
    {"bone_guard", "Bone King"},
    {"raptor_rider", "Raptor Lord"},
    {"dark_flyer", "Night Wing"},
    {"jungle_behemoth", "Jungle Behemoth"},
}};

std::string Upper(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Adds the rectangle with both anchors on one point, which makes the size delta the actual size
// instead of a margin to the parent.
platform::ui::RectTransform& Rect(GameObject& object, platform::Vector2 anchor, platform::Vector2 position,
                                  platform::Vector2 size) {
    auto& rect = object.AddComponent<platform::ui::RectTransform>();
    rect.mAnchorMin = anchor;
    rect.mAnchorMax = anchor;
    rect.mAnchoredPosition = position;
    rect.mSizeDelta = size;
    return rect;
}

}  // namespace

std::string BossBanner::NameOf(std::string_view figureKind) {
    for (const BossName& entry : BOSS_NAMES) {
        if (entry.kind == figureKind) return std::string(entry.name);
    }
    return "The Boss";
}

// For example, "dragon" gives "BOSS: RED DRAGON", and an unknown or empty kind gives "BOSS: THE
// BOSS".
std::string BossBanner::TextFor(std::string_view figureKind) {
    return "BOSS: " + Upper(NameOf(figureKind));
}

// Without a main camera that carries a FrontLineCamera there is no subscription, and no banner is
// ever shown.
void BossBanner::Start() {
    GameObject* main = GetWorld().Find("Main Camera");
    auto* camera = main ? main->GetComponent<FrontLineCamera>() : nullptr;
    if (!camera) return;
    mCamera.Reset(camera);
    // The camera's event holds a handle instead of a bare pointer, so a call after this component
    // is gone does nothing.
    platform::Ref<BossBanner> self(this);
    mSubscription = camera->onBossEntered.Subscribe([self](GameObject& boss) {
        if (BossBanner* banner = self.Get()) banner->Show(boss);
    });
}

// The camera may be destroyed first, or never have been found; the handle is then null and there
// is nothing to unsubscribe. The cast is valid because Start stores only a FrontLineCamera in it.
void BossBanner::OnDestroy() {
    if (auto* camera = static_cast<FrontLineCamera*>(mCamera.Get())) {
        camera->onBossEntered.Unsubscribe(mSubscription);
    }
    mCamera.Reset();
}

void BossBanner::Show(GameObject& boss) {
    const auto* figure = boss.GetComponent<platform::Figure>();
    // The figure may sit on a child of the boss object. With none at all the banner still appears,
    // under the general name.
    if (!figure) figure = boss.GetComponentInChildren<platform::Figure>();
    platform::World& world = GetWorld();
    GameObject& banner = world.CreateObject("BossBanner", &GetGameObject());
    Rect(banner, {0.5f, 1.0f}, {0.0f, -TOP_OFFSET}, {WIDTH, HEIGHT});
    auto& panel = banner.AddComponent<platform::ui::Image>();
    panel.mColor = {0.45f, 0.10f, 0.12f, 0.92f};
    panel.mShape = platform::ui::ImageShape::Rounded;
    panel.mCornerRadius = 28.0f;
    panel.mOutlineColor = {1.0f, 0.84f, 0.35f, 1.0f};
    panel.mOutlineWidth = 4.0f;
    panel.mShadow = true;
    // Neither the panel nor its label takes part in raycasts, so the banner does not catch touches
    // meant for the HUD.
    panel.mRaycastTarget = false;

    GameObject& label = world.CreateObject("Text", &banner);
    auto& rect = Rect(label, {0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 100.0f});
    // Replaces the fixed size given above: the label now stretches with the panel, and the -40
    // leaves 20 units free on each side, 760 - 40 = 720 wide.
    rect.mAnchorMin = {0.0f, 0.0f};
    rect.mAnchorMax = {1.0f, 1.0f};
    rect.mSizeDelta = {-40.0f, 0.0f};
    auto& text = label.AddComponent<platform::ui::Text>();
    text.mText = TextFor(figure ? figure->mKind : "");
    text.mFontSize = 52;
    text.mBold = true;
    text.mColor = {1.0f, 0.95f, 0.80f, 1.0f};
    text.mAlignment = platform::ui::TextAnchor::MiddleCenter;
    text.mWrap = false;
    // Long names shrink from size 52 down to 30 to stay on the single line, as wrapping is off.
    text.mBestFit = true;
    text.mMinSize = 30;
    text.mMaxSize = 52;
    text.mOutlineWidth = 3.0f;
    text.mRaycastTarget = false;

    // Starts at 0.4 of full size so that the tween has something to grow; OutBack overshoots
    // slightly before it settles at 1.
    banner.GetTransform().SetLocalScale({0.4f, 0.4f, 1.0f});
    platform::Tweener& tweens = world.System<platform::Tweener>();
    tweens.AddTransform(banner, platform::TweenChannel::Scale, {1.0f, 1.0f, 1.0f}, POP_SECONDS,
                        platform::Ease::OutBack);
    // The time counts from creation and includes growing in, so the banner stands at full size for
    // about 2.3 of its 2.6 seconds.
    world.Destroy(banner, SHOW_SECONDS);
}
