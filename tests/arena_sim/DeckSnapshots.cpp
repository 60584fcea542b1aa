/*
 * Builds encoded deck records for the tests from a DeckSpec. The basic part is encoded straight
 * into its buffer, while the extended part is encoded and then compressed. Damaged variants of a
 * good deck come from the same path, paired with a fragment of the expected error text. A small
 * guard object replaces the decode log sink while it lives, since reading those variants is meant
 * to fail.
 */
#include "tests/arena_sim/DeckSnapshots.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include "messages/common/ArenaDeckRecords_records.h"
#include "messages/common/Codec.h"
#include "tests/support/Fixtures.h"

namespace arena_test::decks {

namespace NP = VORN::NetPacket;

namespace {

NP::sNetArenaDeckBasicInfoT BasicOf(const DeckSpec& d) {
  NP::sNetArenaDeckBasicInfoT b;
  b.PetIndex = d.pet;
  b.FormationIndex = d.formation;
  b.FormationLevel = d.formationLevel;
  b.HealPer = d.healPer;
  b.SpPer = d.spPer;
  b.FamilyIndex = d.family;
  b.FamilyLevel = d.familyLevel;
  b.Chars.AssignEmpty();
  for (const Hero& h : d.heroes) {
    auto c = std::make_shared<NP::sNetArenaCharacterBasicInfoT>();
    c->Uid = h.uid;
    c->Idx = h.idx;
    c->Level = h.level;
    c->BattlePower = h.battlePower;
    b.Chars.push_back(c);
  }
  return b;
}

NP::sNetArenaDeckExtInfoT ExtOf(const DeckSpec& d) {
  NP::sNetArenaDeckExtInfoT x;
  x.Chars.AssignEmpty();
  // Adding dropExt to the index avoids an unsigned subtraction that would wrap when dropExt
  // exceeds the hero count. With 3 heroes and dropExt 1, entries 0 and 1 are written; with dropExt
  // 5, none.
  for (size_t i = 0; i + d.dropExt < d.heroes.size(); ++i) {
    const Hero& h = d.heroes[i];
    auto c = std::make_shared<NP::sNetArenaCharacterExtInfoT>();
    c->Uid = h.uid;
    c->StanceIdx = h.stance;
    c->Skills.AssignEmpty();
    for (const auto& s : h.skills) {
      auto k = std::make_shared<NP::sNetArenaDeckSkillInfoT>();
      k->SkillIdx = s[0];
      k->SkillLevel = static_cast<int16_t>(s[1]);
      k->SkillPriority = static_cast<uint8_t>(s[2]);
      c->Skills.push_back(k);
    }
    if (h.equip) {
      auto e = std::make_shared<NP::sNetDeckEquipDetailInfoT>();
      e->ItemIdx = 51001;
      e->Refine = 255;
      auto minor = std::make_shared<NP::sNetItemAbilityT>();
      minor->Type = VORN::eNetAbilityType::MHP_IN;
      minor->Value = 120;
      auto enchant = std::make_shared<NP::sNetItemAbilityT>();
      enchant->Type = static_cast<VORN::eNetAbilityType>(999);
      enchant->Value = -5;
      e->MinorAbility = {minor};
      e->EnchantAbility = {enchant};
      c->Equip = {e, std::make_shared<NP::sNetDeckEquipDetailInfoT>()};
    }
    std::vector<float> stats(h.statCount, 0.0f);
    // Distinct values tie a stat to its position, so a shifted or swapped entry shows in a
    // comparison.
    for (size_t n = 0; n < stats.size(); ++n) stats[n] = static_cast<float>(n + 1);
    c->Stats = stats;
    x.Chars.push_back(c);
  }
  return x;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw, int quality, int window) {
  // size goes in as the capacity of out and comes back as the number of bytes written, so the
  // resize below must follow the call.
  size_t size = BrotliEncoderMaxCompressedSize(raw.size());
  std::vector<uint8_t> out(size);
  // An ASSERT macro cannot be used in a function that returns a value, so a failure is recorded
  // here and the function still returns.
  EXPECT_EQ(BrotliEncoderCompress(quality, window, BROTLI_MODE_GENERIC, raw.size(), raw.data(), &size, out.data()),
            BROTLI_TRUE);
  out.resize(size);
  return out;
}

std::shared_ptr<NP::sNetWebArenaDeckInfoT> Snapshot(const DeckSpec& d) {
  auto w = std::make_shared<NP::sNetWebArenaDeckInfoT>();
  w->DeckBasicInfo = NP::EncodeToVector(BasicOf(d));
  w->DeckExtInfoCompress = Compress(NP::EncodeToVector(ExtOf(d)));
  return w;
}

std::vector<SpoiledDeck> SpoiledSnapshots(const DeckSpec& good) {
  const auto ext = NP::EncodeToVector(ExtOf(good));
  std::vector<uint8_t> cutBasic = NP::EncodeToVector(BasicOf(good));
  cutBasic.resize(cutBasic.size() / 2);
  std::vector<uint8_t> cutExt = Compress(ext);
  cutExt.pop_back();
  std::vector<uint8_t> trailing = Compress(ext);
  trailing.push_back(0);
  std::vector<uint8_t> flipped = Compress(ext);
  // XOR with a nonzero constant is sure to change the byte, while the stream keeps its length.
  flipped[flipped.size() / 2] ^= 0x5a;
  DeckSpec shortExt = good;
  // One hero more and one extended entry less leave the extended list as long as the good deck's.
  // The expected text names 1 character, so the good deck must have exactly one hero; at() throws
  // if it has none.
  shortExt.heroes.push_back(good.heroes.at(0));
  shortExt.dropExt = 1;
  // Builds a fresh snapshot per call, so the damage of one row does not carry over into the next.
  auto with = [&](auto spoil) {
    auto d = Snapshot(good);
    spoil(*d);
    return d;
  };
  return {
      {"absent basic buffer", with([](auto& w) { w.DeckBasicInfo.SetNull(); }), "basic info"},
      {"cut basic buffer", with([&](auto& w) { w.DeckBasicInfo = cutBasic; }), "basic info"},
      {"basic buffer of text", with([](auto& w) { w.DeckBasicInfo = Bytes("not a deck at all"); }), "basic info"},
      {"absent ext buffer", with([](auto& w) { w.DeckExtInfoCompress.SetNull(); }), "truncated"},
      {"ext not compressed", with([&](auto& w) { w.DeckExtInfoCompress = ext; }), "brotli"},
      {"ext stream cut", with([&](auto& w) { w.DeckExtInfoCompress = cutExt; }), "truncated"},
      {"ext stream damaged", with([&](auto& w) { w.DeckExtInfoCompress = flipped; }), ""},
      {"bytes after the ext stream", with([&](auto& w) { w.DeckExtInfoCompress = trailing; }), "follow"},
      {"ext decompresses past the cap",
       with([](auto& w) { w.DeckExtInfoCompress = Compress(std::vector<uint8_t>(AiArenaLib::kMaxDeckExtInfoBytes + 1)); }),
       "more than"},
      {"ext of text", with([](auto& w) { w.DeckExtInfoCompress = Compress(Bytes("plain text, no buffer")); }),
       "ext info"},
      {"fewer ext entries than positions", Snapshot(shortExt), "lists 1 characters"},
  };
}

// The span does not own the bytes: use it only while the deck lives and its buffer is unchanged.
std::span<const uint8_t> ExtStream(const NP::sNetWebArenaDeckInfoT& deck) { return deck.DeckExtInfoCompress.Items(); }

std::vector<uint8_t> FixtureBytes(const std::string& relative) { return Bytes(vorn::test::ReadFixture(relative)); }

QuietDecodeLog::QuietDecodeLog() { NP::SetDecodeLogSink([](std::string_view) {}); }
// Sets an empty sink, not the one found at construction, so the end of an inner guard also ends
// the quiet of an outer one.
QuietDecodeLog::~QuietDecodeLog() { NP::SetDecodeLogSink({}); }

}  // namespace arena_test::decks
