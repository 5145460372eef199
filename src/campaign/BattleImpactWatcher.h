// Watches the battle and tells the renderer what to show: damage numbers and sparks where hit points fall,
// puffs where units fall, bursts and a camera shake where blasts go off or bolts land, cheers when the
// battle is won.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/core/Registry.h"

class FrontLineCamera;
namespace platform {
class ParticleEffect;
}

/// On "Main Camera" of the battle scene, beside the FrontLineCamera it shakes. It only reads the battle
/// (hit points, deaths, effects that start playing) and writes to the world's ImpactFeed, which nothing of
/// the battle reads (and sounds the winners' cheer): the battle plays the same with it or without it, and
/// it draws on no random source.
class BattleImpactWatcher : public platform::Component {
  public:
    static constexpr float BLAST_SHAKE = 0.6f;    ///< shake strength of an explosion of size 1
    static constexpr float BOLT_SHAKE = 0.7f;     ///< shake strength of each bolt of lightning landing
    static constexpr float CHEER_SECONDS = 0.8f;  ///< game seconds between two cheers of the winners
    static constexpr int CHEERS = 4;              ///< cheers after a victory

    void LateUpdate() override;

  private:
    struct Tracked {
        int hp = 0;
        bool dead = false;
        bool seen = false;  ///< met this frame
    };
    void WatchSide(const char* tag, bool enemy);
    void WatchEffects();
    void WatchStrikes(const platform::ParticleEffect& effect);
    void WatchVictory();
    void PlayCheer();
    void Forget();
    FrontLineCamera* Camera() const;

    std::unordered_map<unsigned long long, Tracked> mHealth;     ///< object id → last hit points
    std::unordered_map<unsigned long long, float> mEffectPlays;  ///< effect id → seconds since its play
    std::unordered_map<unsigned long long, int> mStrikesLanded;  ///< storm effect id → strikes come so far
    std::string mEnemyPalette = "orc";                           ///< the enemy army's colours, from its units
    int mCheersLeft = 0;
    double mNextCheerAt = 0.0;  ///< game seconds
    bool mWasRunning = false;
};
