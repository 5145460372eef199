// The collect effect: icons burst out around the reward, then dart to the counter and vanish.
#include "widgets/Fx_Collect.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace {

// Sends a burst of icons from this object to a currency counter in two chained tweens: out to a
// random point near the start, then on to the target while shrinking. PlayEffect works out both
// end points once and LaunchIcon repeats the flight for each icon with its own random offsets and
// times. All positions are canvas units from the canvas centre, so screen points pass through
// CanvasPoint first. Start has to find the canvas before PlayEffect does anything.
constexpr platform::Vector3 ARRIVAL_SCALE{0.7f, 0.7f, 1.0f};  ///< icons shrink to this on their way

/// The sign of a burst offset, decided by a random integer: odd pushes out, even pulls in.
float RandomSign(platform::Random& random) {
    return random.Range(10, 30) % 2 == 1 ? 1.0f : -1.0f;
}

void SetAnchored(const platform::Ref<platform::ui::RectTransform>& rect, platform::Vector3 p) {
    if (platform::ui::RectTransform* r = rect.Get()) r->mAnchoredPosition = {p.x, p.y};
}

}  // namespace

void Fx_Collect::Start() {
    // A canvas that is already set is kept; otherwise the lookup is by name, with "MainUI" as the
    // second choice.
    if (mMainCanVas) return;
    platform::GameObject* canvas = GetWorld().Find("MainCanVas");
    mMainCanVas.Reset(canvas ? canvas : GetWorld().Find("MainUI"));
}

void Fx_Collect::SetTarget(int target) {
    platform::log::Debug("set Target : " + std::to_string(target));
    mTarget = target;
}

std::optional<platform::Vector2> Fx_Collect::CanvasPoint(platform::Vector2 screenPoint) const {
    platform::GameObject* canvas = mMainCanVas.Get();
    if (!canvas) return std::nullopt;
    const platform::Vector2 screen = platform::Screen::Size();
    const auto local = platform::ui::ScreenToLocal(*canvas, screenPoint, screen);
    if (!local) return std::nullopt;
    const platform::Vector2 size = platform::ui::FrameOf(*canvas, screen).size;
    // Moves the origin to the canvas centre: on a canvas 1080 units wide, a local x of 540 becomes
    // 0 and 100 becomes -440.
    return platform::Vector2{local->x - size.x * 0.5f, local->y - size.y * 0.5f};
}

std::optional<platform::Vector2> Fx_Collect::ScreenPointOf(platform::GameObject& object) const {
    const platform::Vector2 screen = platform::Screen::Size();
    // UI objects are placed by their rect; an object without one is taken as part of the world and
    // projected to the window.
    if (auto* rect = object.GetComponent<platform::ui::RectTransform>()) return rect->ScreenPivot(screen);
    return platform::ui::WorldToScreenPoint(GetWorld(), object.GetTransform().Position(), screen);
}

platform::Vector2 Fx_Collect::TargetPoint() const {
    if (platform::GameObject* target = mTargetTrans.Get()) {
        const auto screenPoint = ScreenPointOf(*target);
        // A target that cannot be placed on the canvas falls through to the fixed counter
        // positions.
        if (const auto point = screenPoint ? CanvasPoint(*screenPoint) : std::nullopt) return *point;
    }
    // The initial -1 therefore flies to cash as well; only 0 picks the coin counter.
    return mTarget != 0 ? CASH_TARGET : COIN_TARGET;
}

void Fx_Collect::PlayEffect() {
    if (!mMainCanVas) return;
    const platform::Vector2 target = TargetPoint();
    const auto ownScreen = ScreenPointOf(GetGameObject());
    const auto own = ownScreen ? CanvasPoint(*ownScreen) : std::nullopt;
    // When this object has no place on the canvas the icons start from the canvas centre, (0, 0).
    const platform::Vector2 from = own.value_or(platform::Vector2{});
    for (int i = 0; i < Num_Item; ++i) LaunchIcon(from, target);
}

void Fx_Collect::LaunchIcon(platform::Vector2 from, platform::Vector2 target) {
    platform::Random& random = platform::Random::Shared();
    const float a = static_cast<float>(random.Range(10, 70));
    const float b = static_cast<float>(random.Range(15, 90));
    const float signX = RandomSign(random);
    const float signY = RandomSign(random);

    platform::GameObject* icon = platform::Resources::Instantiate(mItemVfx, mMainCanVas.Get());
    if (!icon) return;
    auto* rect = icon->GetComponent<platform::ui::RectTransform>();
    if (!rect) rect = &icon->AddComponent<platform::ui::RectTransform>();
    rect->mAnchoredPosition = from;

    // The tweens outlive this call and the icon may be destroyed meanwhile, so the callbacks hold
    // refs and look the object up again each time.
    const platform::Ref<platform::GameObject> iconRef(icon);
    const platform::Ref<platform::ui::RectTransform> rectRef(rect);
    const platform::Vector3 start{from.x, from.y, 0.0f};
    // From (100, 200) with a = 40, b = 60, signX = -1 and signY = 1 the icon bursts to (60, 260).
    const platform::Vector3 burst{from.x + signX * a, from.y + signY * b, 0.0f};
    const float burstSeconds = random.Range(0.55f, 0.7f);
    const float flySeconds = random.Range(0.5f, 0.7f);
    // Runs when the burst ends and starts from the same burst point, so the icon does not jump
    // between the two legs.
    auto fly = [iconRef, rectRef, burst, target, flySeconds] {
        platform::GameObject* flying = iconRef.Get();
        if (!flying) return;
        platform::Tween::ScaleTo(*flying, ARRIVAL_SCALE, flySeconds, platform::Ease::Flash);
        platform::Tween::Value(
            burst, platform::Vector3{target.x, target.y, 0.0f}, flySeconds,
            [rectRef](platform::Vector3 p) { SetAnchored(rectRef, p); }, platform::Ease::Flash)
            .SetTarget(*flying)
            .OnComplete([iconRef] {
                if (platform::GameObject* arrived = iconRef.Get()) arrived->GetWorld().Destroy(*arrived);
            });
    };
    platform::Tween::Value(
        start, burst, burstSeconds, [rectRef](platform::Vector3 p) { SetAnchored(rectRef, p); },
        platform::Ease::OutBack)
        .SetTarget(*icon)
        .OnComplete(fly);
}
