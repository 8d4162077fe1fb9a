// The catalogue table: layout, item texts, flags.

#include "engine/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/controls.h"

namespace ord {
namespace {

// The bitwise test selects an entry as soon as one bit of the flag is set, and the result is a
// set, so comparisons with listed indices fail on a surplus entry as well as on a lacking one.
std::set<int> EntriesWith(CatalogueFlag flag) {
  std::set<int> s;
  for (const CatalogueEntry& e : Catalogue())
    if (e.Flags & flag) s.insert(e.Index);
  return s;
}

// Both ends belong to the range: Range(8, 19) holds twelve indices. A last below first gives the
// empty set.
std::set<int> Range(int first, int last) {
  std::set<int> s;
  for (int i = first; i <= last; ++i) s.insert(i);
  return s;
}

// Well-formed UTF-8 (no overlong forms checked: the texts are plain German).
bool IsUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow: 0xC3 >> 5 is 6, so an umlaut written
    // C3 A4 takes one more. A byte of the form 10xxxxxx cannot lead a character and gives -1.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // The sign must be tested first: in the unsigned sum -1 would wrap to i - 1 and pass as in
    // range. The second half rejects a character cut off by the end of the text.
    if (extra < 0 || i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    // Steps over the whole character, so the next byte looked at is again a lead byte.
    i += extra + 1;
  }
  return true;
}

TEST(Catalogue, HoldsSortsSeparatorAndShufflesInIndexOrder) {
  const auto entries = Catalogue();
  // An assertion and not an expectation, because the loop below indexes the table up to
  // kCatalogueSize. The size is the sum of the parts counted there: 257 sorts, one separator and
  // 18 shuffles make 276.
  ASSERT_EQ(entries.size(), std::size_t(kCatalogueSize));
  ASSERT_EQ(kCatalogueSize, 276);
  int sorts = 0, shuffles = 0;
  for (int i = 0; i < kCatalogueSize; ++i) {
    EXPECT_EQ(entries[i].Index, i);
    // Addresses are compared, not contents: CatalogueAt must refer into the very table that
    // Catalogue() spans, and a copy with equal fields would fail.
    EXPECT_EQ(&CatalogueAt(Word(i)), &entries[i]);
    if (IsSortIndex(i)) ++sorts;
    if (IsShuffleIndex(i)) ++shuffles;
  }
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
    // emplace leaves the map alone when the text is already there, so on a duplicate the iterator
    // points to the earlier entry and the message can name both indices.
    const auto [it, fresh] = seen.emplace(text, e.Index);
    EXPECT_TRUE(fresh) << "entries " << it->second << " and " << e.Index << " read alike: " << text;
  }
  EXPECT_EQ(std::string(CatalogueAt(kSeparatorIndex).ItemText), std::string(149, '*'));
}

TEST(Catalogue, LettersAndBitsAgree) {
  const std::string allowed = "2CBMPQWEVTSLR";
  for (const CatalogueEntry& e : Catalogue()) {
    const std::string letters = e.Letters;
    for (std::size_t k = 0; k < letters.size(); ++k) {
      EXPECT_NE(allowed.find(letters[k]), std::string::npos) << "entry " << e.Index;
      // find returns the first occurrence, which equals k only if the letter has not come before.
      // In "VTV" the last V sits at 2 but is found at 0.
      EXPECT_EQ(letters.find(letters[k]), k) << "entry " << e.Index << " repeats " << letters[k];
    }
    EXPECT_EQ(e.Flags, FlagsFromLetters(e.Letters)) << "entry " << e.Index;
  }
}

TEST(Catalogue, FlagSetsMatchTheirUsers) {
  // The run driver waits for the last worker's report on exactly these entries.
  const std::set<int> workerReport = {21,  22,  23,  24,  25,  26,  126, 127, 162, 171,
                                      183, 200, 201, 204, 205, 214, 217, 220, 228, 245};
  EXPECT_EQ(EntriesWith(kFlagWorkerReport), workerReport);

  // The sorting networks that round the column count; 20, 21 and 24 work on any count.
  std::set<int> powerOfTwo = Range(8, 19);
  // Twelve indices from the range and five single ones: 17 entries in all must carry the flag.
  powerOfTwo.insert({22, 23, 25, 26, 118});
  EXPECT_EQ(EntriesWith(kFlagPowerOfTwo), powerOfTwo);

  EXPECT_EQ(EntriesWith(kFlagCounting), (std::set<int>{4, 48}));
  // From the separator to the last shuffle, kFlagCorrectMoving is the one bit allowed. It is
  // masked out, and what remains must be zero.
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
  // The strings are compared character by character, so the order of the letters counts too: "VR"
  // and "RV" would differ here.
  for (const auto& row : rows)
    EXPECT_STREQ(CatalogueAt(Word(row.Index)).Letters, row.Letters) << "entry " << row.Index;
}

TEST(Catalogue, PromisesFollowFlagsAndFamily) {
  std::set<int> none, parallel, parameters, powerOfTwo;
  for (const CatalogueEntry& e : Catalogue()) {
    if (e.Stability == Stability::None) none.insert(e.Index);
    if (e.Parallel) parallel.insert(e.Index);
    if (e.Parameters) parameters.insert(e.Index);
    if (e.PowerOfTwo) powerOfTwo.insert(e.Index);
    // Holds in both directions: an entry of the parallel family without the mark fails, and so
    // does a marked entry of another family.
    EXPECT_EQ(e.Parallel, e.Family == Family::Parallel) << "entry " << e.Index;
  }
  // The counting sorts, the one sort whose text names no stability, the separator and
  // the shuffles.
  std::set<int> expectedNone = Range(kSeparatorIndex, kCatalogueSize - 1);
  // 257 to 275 are 19 indices, and with these three the set has 22. A new sort without a stability
  // promise has to be added here.
  expectedNone.insert({4, 48, 176});
  EXPECT_EQ(none, expectedNone);
  EXPECT_EQ(parameters, EntriesWith(kFlagParameters));
  EXPECT_EQ(powerOfTwo, EntriesWith(kFlagPowerOfTwo));
  EXPECT_EQ(parallel.size(), 39u);
  // This goes one way only: a parallel entry must have the thread count flag, but an entry with
  // the flag outside the parallel set is not reported.
  for (const int entry : parallel) EXPECT_NE(EntriesWith(kFlagThreadCount).count(entry), 0u) << entry;
}

// The stability of a few rows, most of them variants whose texts carry a
// distinguishing word of ours, beside the words their texts use: a fault in the table
// shows as a row whose field and text disagree.
TEST(Catalogue, StabilityWordsAsListed) {
  constexpr Stability S = Stability::Stable, C = Stability::ConditionallyStable,
                      U = Stability::Unstable, N = Stability::None;
  const struct {
    int Index;
    Stability Expected;
  } rows[] = {
      {0, S},       {4, N},         {27, U},    {29, U},
      {36, S},      {52, U},    {53, C}, {55, C},
      {56, C}, {57, U},    {58, C}, {59, U},
      {62, S},      {73, U},    {74, U},    {82, U},
      {83, U},    {84, S},      {85, S},      {86, C},
      {87, C}, {88, S},      {89, U},    {90, S},
      {91, U},    {92, S},      {93, S},      {95, S},
      {109, S},     {119, U},   {120, U},   {121, U},
      {122, U},   {123, U},   {124, U},   {137, U},
      {138, S},     {139, S},     {140, C}, {141, S},
      {142, U},   {143, S},     {144, U},   {145, S},
      {146, S},     {148, S},     {160, S},     {173, S},
      {175, U},   {176, N},       {184, C}, {185, S},
      {187, S},     {222, U},   {223, U},   {224, U},
      {225, U},   {226, U},   {235, C}, {237, U},
      {238, U},   {239, U},   {240, U},   {251, S},
      {252, S},     {258, N},
  };
  for (const auto& row : rows) {
    const CatalogueEntry& e = CatalogueAt(Word(row.Index));
    const std::string text = e.ItemText;
    const auto has = [&text](const char* words) { return text.find(words) != std::string::npos; };
    EXPECT_EQ(e.Stability, row.Expected) << "entry " << row.Index << ": " << text;
    // Each line compares two truth values, so a word that should be absent is checked as well.
    // "instabil" and "bedingt stabil" both contain "stabil", which is why the third line expects
    // it for every class but None, while the first two tell the classes apart.
    EXPECT_EQ(has("instabil"), row.Expected == U) << text;
    EXPECT_EQ(has("bedingt stabil"), row.Expected == C) << text;
    EXPECT_EQ(has("stabil"), row.Expected != N) << text;
  }
}

TEST(Catalogue, SpeedClassesAsTheTextsSay) {
  std::set<int> fragile, factorial, superpolynomial;
  for (const CatalogueEntry& e : Catalogue()) {
    const std::string text = e.ItemText;
    if (e.Speed == SpeedClass::Fragile) fragile.insert(e.Index);
    if (e.Speed == SpeedClass::Factorial) factorial.insert(e.Index);
    if (e.Speed == SpeedClass::Superpolynomial) superpolynomial.insert(e.Index);
    // Field and wording must agree on every entry, whichever of the two was changed.
    // Superpolynomial has no such wording check and rests on its index list alone.
    EXPECT_EQ(e.Speed == SpeedClass::Fragile, text.find("fragil, kleine Spaltenanzahl") != std::string::npos);
    EXPECT_EQ(e.Speed == SpeedClass::Factorial, text.find("extrem langsam") != std::string::npos);
  }
  EXPECT_EQ(fragile, (std::set<int>{72, 165, 168, 211}));
  EXPECT_EQ(factorial, (std::set<int>{27, 29, 31, 32}));
  EXPECT_EQ(superpolynomial, (std::set<int>{235, 236}));  // slowsort
}

TEST(Catalogue, FamiliesByFolderName) {
  EXPECT_EQ(FamilyNamed("merge"), Family::Merge);
  EXPECT_EQ(FamilyNamed("parallel"), Family::Parallel);
  EXPECT_EQ(FamilyNamed("Merge"), std::nullopt);
  // A vector is compared here, so the ascending order of the indices matters, not just which
  // entries belong to the family.
  EXPECT_EQ(EntriesOf(Family::Smooth), (std::vector<int>{62, 237, 238, 239, 240}));
  std::size_t all = 0;
  for (int f = 0; f < kFamilyCount; ++f) {
    // Folder name and family must convert into each other without loss. Two families sharing a
    // folder name would fail, since the name can lead back to only one of them.
    EXPECT_EQ(FamilyNamed(FamilyFolder(Family(f))), Family(f));
    all += EntriesOf(Family(f)).size();
  }
  // The family lists together must be as long as the table, so an entry whose family lies outside
  // 0 to kFamilyCount - 1 would show as a shortfall.
  EXPECT_EQ(all, std::size_t(kCatalogueSize));
}

}  // namespace
}  // namespace ord
