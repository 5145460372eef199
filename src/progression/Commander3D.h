// The live commander of the commander screen (object "Commander3D"): the knight, the mage or the archer.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

/// One copy lives for the whole run; a reloaded menu scene's copy removes itself at creation.
class Commander3D : public platform::Component {
  public:
    platform::Ref<platform::GameObject> mSwordMan;  ///< hero 0, the knight
    platform::Ref<platform::GameObject> mMage;      ///< hero 1
    platform::Ref<platform::GameObject> mArcher;    ///< hero 2

    static void Describe(platform::FieldSet<Commander3D>& f);

    /// The copy that runs; null before the first one is created.
    static Commander3D* Instance();

    /// Shows the model of hero `id` alone; any other id shows none.
    void ShowChar(int id);

    void Awake() override;

  private:
    bool mIsDuplicate = false;
};
