// The save-file form of the player profile: its JSON record, the Base64 text, and the checks on reading.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "profile/PlayerProfile.h"
#include "profile/RecordReader.h"

namespace playerProfile {

/// The stored fields, keys in declaration order; an absent list is written as an empty array.
Json ProfileToJson(const PlayerProfile& profile);

/// The profile a decoded record describes, or none when the record does not have the shape of one:
/// "mArmy" with "mListArmies" and "mInventory" with "mItemList" are required, every other key may be
/// missing (it keeps its new-profile value), and so does a key of the wrong type. Numbers are clamped
/// into their field's range: item counts and cards are never negative, stars stay within 0..3, the
/// initial-troop count within 0..MAX_INITIAL_TROOPS. Each kept or clamped field adds a line to *notes.
/// Unknown troop and item ids are kept; repeated battles and heroes keep their first entry; unknown
/// top-level keys are kept in mUnknownKeys.
std::optional<PlayerProfile> ProfileFromJson(const Json& record, std::string* problem = nullptr,
                                             std::vector<std::string>* notes = nullptr);

/// The text of "p.abx": Base64 of the compact JSON record.
std::string EncodeProfileSave(const PlayerProfile& profile);

/// Base64, then JSON, then the shape check; the record as ProfileToJson writes it (clamped), or none.
/// This is the decoder the save file is loaded with.
std::optional<Json> DecodeProfileSave(std::string_view saveText);

/// Either a save text (Base64) or the plain JSON of a record, checked like a save file; none with a
/// one-line reason otherwise.
std::optional<PlayerProfile> DecodeProfileText(std::string_view text, std::string* problem);

}  // namespace playerProfile
