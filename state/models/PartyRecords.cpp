// The party's plain records and the party advert of the world chat.
#include <charconv>

#include "engine/math/Vector3.h"
#include "messages/common/Records_records.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/models/cPartyData.h"

namespace VORN {

namespace {

// A hero record without a position yields a default-constructed vector.
engine::Vector3 HeroPosition(const NetPacket::sNetPartyCharacterInfoT& hero) {
  if (!hero.Pos) return {};
  return Extensions::ToVector3(*hero.Pos);
}

// Does nothing for a hero whose actor id the data manager already counts as a user pawn, so the
// player's own pawns get no dummy entry.
void AddPlaceholderPawn(uint64_t familyUid, const NetPacket::sNetPartyCharacterInfoT& hero) {
  auto* dm = DataManager::inst();
  if (!dm || dm->IsUserPawn(hero.ActorId)) return;
  dm->AddOtherDummyData(familyUid, hero.ActorId, hero.CharIdx, hero.CurHP, hero.MaxHP, hero.CurReinHp,
                        HeroPosition(hero));
}

}  // namespace

// --- cPartyInfo ---------------------------------------------------------------

cPartyInfo::cPartyInfo(const NetPacket::sNetPartyInfoT& info) {
  // Set() never touches the level cap, so it is given here once and survives later updates.
  _levelMax = 200;
  Set(info);
}

void cPartyInfo::Set(const NetPacket::sNetPartyInfoT& info) {
  _partyId = info.PartyId;
  _leaderUid = info.LeaderUid;
  _maxMemberCount = info.MaxMemberCount;
  // Without an option block the five fields below keep their earlier values; with a block but no
  // notice text, the promotion text becomes empty.
  if (const auto& option = info.Option) {
    _partyJoinType = option->JoinType;
    _partyInviteType = option->InviteType;
    _promotionText = option->NoticeText.value_or(std::string());
    _partyType = option->Type;
    _isPrivate = option->IsPrivate;
  }
  _advantageExp = 1.0f;
  _advantageVis = 1.0f;
}

// --- cPartyMemberInfo -----------------------------------------------------------

cPartyMemberInfo::cPartyMemberInfo(const NetPacket::sNetPartyMemberInfoT& info)
    : _familyUid(info.UserUid),
      _guildName(info.GuildName.value_or(std::string())),
      _familyName(info.FamilyName.value_or(std::string())),
      _familyLevel(info.FamilyLevel),
      _leaderCharIdx(info.LeaderCharacterIdx),
      _battlePower(info.BattlePower),
      _terrainIdx(info.TerrainIdx),
      _serverId(info.ServerId),
      _isReady(info.IsInstanceReady),
      _isLeader(info.IsLeader) {
  for (const auto& hero : info.CharacterInfo) AddCharacterInfo(info.UserUid, hero);
}

// Skipping null records here matters to RefreshCharacterHp, which dereferences the stored entries
// unchecked. The list keeps the handle rather than a copy of the record, so later HP writes reach
// the record that the message holds too.
void cPartyMemberInfo::AddCharacterInfo(uint64_t familyUid, const HeroRecord& hero) {
  if (!hero) return;
  _partyCharacterInfo.push_back(hero);
  AddPlaceholderPawn(familyUid, *hero);
}

// Replaces the whole hero list, so an empty message leaves the member with none. The family's
// other fields stay as they were.
void cPartyMemberInfo::SetPartyMember(const NetPacket::sNetPartyActiveCharacterInfoT& info) {
  _partyCharacterInfo.clear();
  for (const auto& hero : info.CharacterInfo) AddCharacterInfo(info.UserUid, hero);
}

// Decides by the family uid of the pawn's data, not by the hero list; an unknown pawn is no match.
bool cPartyMemberInfo::HasMatchPawn(int32_t pawnId) const {
  auto* dm = DataManager::inst();
  std::shared_ptr<cBasePawnData> pawn;
  return dm && dm->TryGetPawnData(pawnId, pawn) && pawn && pawn->FamilyUid() == _familyUid;
}

// Updates the first hero with this actor id; an id not in the list changes nothing.
void cPartyMemberInfo::RefreshCharacterHp(int32_t pawnId, int32_t hp, int32_t maxHp) {
  for (const auto& hero : _partyCharacterInfo) {
    if (hero->ActorId != pawnId) continue;
    hero->CurHP = hp;
    hero->MaxHP = maxHp;
    return;
  }
}

// --- cPartyCharacterInfo ----------------------------------------------------------

cPartyCharacterInfo::cPartyCharacterInfo(uint64_t familyUid, const NetPacket::sNetPartyCharacterInfoT& hero)
    : _pawnId(hero.ActorId),
      _charIndex(hero.CharIdx),
      _curHp(hero.CurHP),
      _maxHp(hero.MaxHP),
      _curReinfoce(hero.CurReinHp) {
  AddPlaceholderPawn(familyUid, hero);
}

// Built from existing pawn data, so unlike the constructor above it registers no placeholder.
cPartyCharacterInfo::cPartyCharacterInfo(const cBasePawnData& pawn)
    : _pawnId(pawn.PawnId()), _charIndex(pawn.GetTableIndex()), _curHp(pawn.Hp()), _maxHp(pawn.HpMax()) {}

// --- sPartyPromotionData ------------------------------------------------------------

std::string sPartyPromotionData::ToJson() const { return "{\"_partyId\":" + std::to_string(_partyId) + "}"; }

namespace {

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void SkipJsonSpace(std::string_view text, size_t& at) {
  while (at < text.size() && IsJsonSpace(text[at])) ++at;
}

// Moves the position only on a match. It therefore never passes the end of the text, which substr
// needs in order not to throw; at the very end the view is empty and no token matches.
bool Expect(std::string_view text, size_t& at, std::string_view token) {
  if (text.substr(at, token.size()) != token) return false;
  at += token.size();
  return true;
}

}  // namespace

// Reads what ToJson writes, such as {"_partyId":42}, also with spaces between the tokens. Any
// other member, order or value type gives no result.
std::optional<sPartyPromotionData> sPartyPromotionData::FromJson(std::string_view json) {
  // A grammar of one object with one member: nothing nests, so no depth to
  // bound beyond the size.
  if (json.size() > kMaxJsonSize) return std::nullopt;
  size_t at = 0;
  SkipJsonSpace(json, at);
  if (!Expect(json, at, "{")) return std::nullopt;
  SkipJsonSpace(json, at);
  if (!Expect(json, at, "\"_partyId\"")) return std::nullopt;
  SkipJsonSpace(json, at);
  if (!Expect(json, at, ":")) return std::nullopt;
  SkipJsonSpace(json, at);
  const size_t digits = at;
  while (at < json.size() && json[at] >= '0' && json[at] <= '9') ++at;
  // "0" passes with a count of one, while "042" is refused for its leading zero and an empty run
  // for having no digits.
  const size_t count = at - digits;
  // JSON numbers have no leading zeros; a fraction, exponent or sign is no party id.
  if (count == 0 || (count > 1 && json[digits] == '0')) return std::nullopt;
  sPartyPromotionData out;
  // The digit run has no length limit of its own; a number too large for the field comes back as
  // an error here instead of wrapping.
  const auto [end, error] = std::from_chars(json.data() + digits, json.data() + at, out._partyId);
  if (error != std::errc() || end != json.data() + at) return std::nullopt;
  SkipJsonSpace(json, at);
  if (!Expect(json, at, "}")) return std::nullopt;
  SkipJsonSpace(json, at);
  // Anything but white space after the closing brace refuses the whole text, so {"_partyId":7}x
  // gives none.
  if (at != json.size()) return std::nullopt;
  return out;
}

// Splits at the last '#', so the advert's own text may contain one: Run #2#{"_partyId":7} gives
// party 7 and the text "Run #2". The text is written only on success and is a view into the line,
// valid only as long as the line's characters are.
std::optional<sPartyPromotionData> sPartyPromotionData::FromChatLine(std::string_view line, std::string_view* text) {
  const size_t hash = line.rfind('#');
  if (hash == std::string_view::npos) return std::nullopt;
  auto data = FromJson(line.substr(hash + 1));
  if (data && text) *text = line.substr(0, hash);
  return data;
}

}  // namespace VORN
