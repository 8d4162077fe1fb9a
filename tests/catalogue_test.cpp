// The catalogue table: layout, item texts, flags.

#include "engine/catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/controls.h"

namespace ord {
namespace {

// Any shared bit counts, so a flag of several bits would match entries holding just one of them.
// The ordered set makes comparisons independent of table order.
std::set<int> EntriesWith(CatalogueFlag flag) {
  std::set<int> s;
  for (const CatalogueEntry& e : Catalogue())
    if (e.Flags & flag) s.insert(e.Index);
  return s;
}

// Both ends are included: Range(8, 19) holds 12 indices. With first above last the set is empty.
std::set<int> Range(int first, int last) {
  std::set<int> s;
  for (int i = first; i <= last; ++i) s.insert(i);
  return s;
}

// Well-formed UTF-8 (no overlong forms checked: the texts are plain German).
bool IsUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow: 0xC3 shifted right by 5 is 6, so one
    // follows. A stray continuation byte such as 0xA4 fits no pattern and gives -1.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // The sign test must come first, because i + extra is unsigned arithmetic. The bound keeps s[i
    // + k] inside the text, so a text ending in a bare 0xC3 is rejected here.
    if (extra < 0 || i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    // Steps over the whole character, so the next round starts at a lead byte again. An empty text
    // never enters the loop and passes, which is why the item test checks for emptiness
    // separately.
    i += extra + 1;
  }
  return true;
}

TEST(Catalogue, HoldsSortsSeparatorAndShufflesInIndexOrder) {
  const auto entries = Catalogue();
  // Fatal on mismatch, since the loop below indexes entries up to kCatalogueSize.
  ASSERT_EQ(entries.size(), std::size_t(kCatalogueSize));
  ASSERT_EQ(kCatalogueSize, 276);
  int sorts = 0, shuffles = 0;
  for (int i = 0; i < kCatalogueSize; ++i) {
    EXPECT_EQ(entries[i].Index, i);
    // Compares addresses, not contents: CatalogueAt must return a reference into the very table
    // that Catalogue() exposes.
    EXPECT_EQ(&CatalogueAt(Word(i)), &entries[i]);
    if (IsSortIndex(i)) ++sorts;
    if (IsShuffleIndex(i)) ++shuffles;
  }
  // 257 sorts and 18 shuffles make 275, one short of the 276 entries; the one left over is the
  // separator.
  EXPECT_EQ(sorts, 257);
  EXPECT_EQ(shuffles, 18);
  EXPECT_FALSE(IsSortIndex(kSeparatorIndex) || IsShuffleIndex(kSeparatorIndex));
  EXPECT_TRUE(IsSortIndex(256) && IsShuffleIndex(258) && IsShuffleIndex(275));
}

TEST(Catalogue, ItemTextsAreDistinctWellFormedAndShownByTheComboBox) {
  std::map<std::string, int> seen;
  const auto items = CatalogueItems();
  ASSERT_EQ(items.size(), std::size_t(kCatalogueSize));
  for (const CatalogueEntry& e : Catalogue()) {
    const std::string text = e.ItemText;
    EXPECT_FALSE(text.empty()) << "entry " << e.Index;
    EXPECT_TRUE(IsUtf8(text)) << "entry " << e.Index;
    EXPECT_STREQ(items[e.Index], e.ItemText) << "entry " << e.Index;
    // On a duplicate, emplace keeps the element already there, so it->second is the earlier entry
    // and the message can name both.
    const auto [it, fresh] = seen.emplace(text, e.Index);
    EXPECT_TRUE(fresh) << "entries " << it->second << " and " << e.Index << " read alike: " << text;
  }
  EXPECT_EQ(std::string(CatalogueAt(kSeparatorIndex).ItemText), std::string(149, '*'));
}

TEST(Catalogue, LettersAndBitsAgree) {
  const std::string allowed = "2CBMPQWEVTSLR";
  for (const CatalogueEntry& e : Catalogue()) {
    const std::string letters = e.Letters;
    // find returns the first occurrence, so a repeated letter gives a position other than k: in
    // "VSV" the V at 2 is found at 0. Entries without letters skip this loop but still have their
    // flags compared.
    for (std::size_t k = 0; k < letters.size(); ++k) {
      EXPECT_NE(allowed.find(letters[k]), std::string::npos) << "entry " << e.Index;
      EXPECT_EQ(letters.find(letters[k]), k) << "entry " << e.Index << " repeats " << letters[k];
    }
    EXPECT_EQ(e.Flags, FlagsFromLetters(e.Letters)) << "entry " << e.Index;
  }
}

TEST(Catalogue, FlagSetsMatchTheirUsers) {
  // The run driver waits for the last worker's report on exactly these entries.
  const std::set<int> workerReport = {21,  22,  23,  24,  25,  26,  126, 127, 162, 171,
                                      183, 200, 201, 204, 205, 214, 217, 220, 228, 245};
  // Whole sets are compared, so an entry that gains the flag fails just as one that loses it.
  EXPECT_EQ(EntriesWith(kFlagWorkerReport), workerReport);

  // The sorting networks that round the column count; 20, 21 and 24 work on any count.
  std::set<int> powerOfTwo = Range(8, 19);
  powerOfTwo.insert({22, 23, 25, 26, 118});
  EXPECT_EQ(EntriesWith(kFlagPowerOfTwo), powerOfTwo);

  EXPECT_EQ(EntriesWith(kFlagCounting), (std::set<int>{4, 48}));
  // From the separator to the last shuffle, kFlagCorrectMoving is masked out because it is the one
  // flag allowed there.
  for (int i = kSeparatorIndex; i < kCatalogueSize; ++i)
    EXPECT_EQ(CatalogueAt(Word(i)).Flags & ~kFlagCorrectMoving, 0) << "entry " << i;
}

TEST(Catalogue, FlagStringsAsListed) {
  const struct {
    int Index;
    const char* Letters;
  } rows[] = {
      {0, "VR"},    {4, "C"},       {7, "MQVT"},     {26, "2MWVTR"},   {47, ""},
      {48, "C"},    {118, "2VSR"},  {162, "QWEVT"},  {200, "MQWEVTR"}, {217, "PQWEVTSR"},
      {219, "MPQVTSLR"}, {249, "VS"}, {256, "VTSR"}, {257, ""},        {262, ""},
      {275, "R"},
  };
  // The order of the letters counts here, whereas LettersAndBitsAgree accepts any order.
  for (const auto& row : rows)
    EXPECT_STREQ(CatalogueAt(Word(row.Index)).Letters, row.Letters) << "entry " << row.Index;
}

enum Stability { kNone, kStable, kUnstable, kConditional };

// The stability the text states: its last word "stabil" or "instabil", "bedingt stabil"
// counting as conditional. Letters are ASCII letters and the bytes of umlauts.
Stability StatedStability(const std::string& text) {
  // Starts with one empty word so that words.back() is valid before the first letter.
  std::vector<std::string> words(1);
  for (const char c : text) {
    // The cast is needed because isalpha is undefined for negative char values, which umlaut bytes
    // can be.
    const bool letter = std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
    // A run of separators opens only one new word. A trailing empty word may remain, and it
    // matches nothing below.
    if (letter) words.back() += c;
    else if (!words.back().empty()) words.emplace_back();
  }
  Stability last = kNone;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (words[k] == "instabil") last = kUnstable;
    // Whole words are compared, so "instabil" does not count as "stabil". A later match overwrites
    // an earlier one, and k > 0 guards the look back when "stabil" is the first word. The
    // comparison is case-sensitive.
    if (words[k] == "stabil") last = k > 0 && words[k - 1] == "bedingt" ? kConditional : kStable;
  }
  return last;
}

TEST(Catalogue, StabilityWordsAsListed) {
  // Mostly the variants whose texts carry a distinguishing word of ours.
  const struct {
    int Index;
    Stability Expected;
  } rows[] = {
      {0, kStable},       {4, kNone},         {27, kUnstable},    {29, kUnstable},
      {36, kStable},      {52, kUnstable},    {53, kConditional}, {55, kConditional},
      {56, kConditional}, {57, kUnstable},    {58, kConditional}, {59, kUnstable},
      {62, kStable},      {73, kUnstable},    {74, kUnstable},    {82, kUnstable},
      {83, kUnstable},    {84, kStable},      {85, kStable},      {86, kConditional},
      {87, kConditional}, {88, kStable},      {89, kUnstable},    {90, kStable},
      {91, kUnstable},    {92, kStable},      {93, kStable},      {95, kStable},
      {109, kStable},     {119, kUnstable},   {120, kUnstable},   {121, kUnstable},
      {122, kUnstable},   {123, kUnstable},   {124, kUnstable},   {137, kUnstable},
      {138, kStable},     {139, kStable},     {140, kConditional}, {141, kStable},
      {142, kUnstable},   {143, kStable},     {144, kUnstable},   {145, kStable},
      {146, kStable},     {148, kStable},     {160, kStable},     {173, kStable},
      {175, kUnstable},   {176, kNone},       {184, kConditional}, {185, kStable},
      {187, kStable},     {222, kUnstable},   {223, kUnstable},   {224, kUnstable},
      {225, kUnstable},   {226, kUnstable},   {235, kConditional}, {237, kUnstable},
      {238, kUnstable},   {239, kUnstable},   {240, kUnstable},   {251, kStable},
      {252, kStable},     {258, kNone},
  };
  // kNone rows expect a text with neither word in it. A failure prints the full item text, since
  // the verdict depends on its wording.
  for (const auto& row : rows)
    EXPECT_EQ(StatedStability(CatalogueAt(Word(row.Index)).ItemText), row.Expected)
        << "entry " << row.Index << ": " << CatalogueAt(Word(row.Index)).ItemText;
}

}  // namespace
}  // namespace ord
