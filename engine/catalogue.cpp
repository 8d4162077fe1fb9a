// The catalogue table: index, item text, flag letters, family, the stability the text
// promises, and the speed class where it is not ordinary. Where several variants of an
// algorithm would read alike, a short word in the parentheses tells them apart.

#include "engine/catalogue.h"

#include <cassert>

#include "engine/controls.h"

namespace ord {

namespace {

// One row; the flag bits and the promises that follow from the letters and the family
// are worked out here, so they cannot disagree.
constexpr CatalogueEntry Row(Word index, const char* text, const char* letters, Family family,
                             Stability stability, SpeedClass speed = SpeedClass::Ordinary) {
  // The letters are turned into bits once, before the row is built, because three of its values
  // need the result: the flag field itself and the two truth values tested from single bits of it.
  // As kCatalogue is constexpr, this call runs while compiling, so FlagsFromLetters has to stay
  // constexpr too; a call that could only run later would stop the table from compiling.
  const std::uint16_t flags = FlagsFromLetters(letters);
  // The values are matched to CatalogueEntry by position, so a member added, dropped or moved
  // there needs the same change here. Two neighbours of the same type that changed places would
  // still compile. The test for Family::Parallel looks at the family alone, not at the letters:
  // row 9 is Parallel and gets true, while row 256 has a T among its letters but belongs to
  // Partition and gets false. Text and letters are kept as pointers to string literals, which live
  // as long as the program.
  return {index,
          text,
          letters,
          flags,
          family,
          stability,
          (flags & kFlagPowerOfTwo) != 0,
          (flags & kFlagParameters) != 0,
          family == Family::Parallel,
          speed};
}

// Each row must stand at the position that its first argument names: CatalogueAt and the item list
// go by position, while EntriesOf hands out the stored index. The rows run from 0 to 275 without a
// gap, so a row put in the middle means renumbering those after it. Sorting entries fill 0 to 256,
// row 257 is the dividing line, and shuffles fill 258 to 275. Too many rows for kCatalogueSize do
// not compile, but too few do, and leave empty entries with null texts at the end. Being
// constexpr, the table is ready before other static objects are set up.
constexpr CatalogueEntry kCatalogue[kCatalogueSize] = {
    Row(0, "AVL-Sort (in situ / in place, sehr schnell, stabil)", "VR", Family::Tree, Stability::Stable),
    Row(1, "AVL-Sort (ex situ / out of place, sehr schnell, stabil)", "V", Family::Tree, Stability::Stable),
    Row(2, "B-Sort (in situ / in place, sehr schnell, stabil)", "VR", Family::Tree, Stability::Stable),
    Row(3, "B-Sort (ex situ / out of place, sehr schnell, stabil)", "V", Family::Tree, Stability::Stable),
    Row(4, "Beadsort (sehr schnell)", "C", Family::Distribution, Stability::None),
    Row(5, "Bitonicmergesort (mit einfachem bitonischem iterativem Verschmelzen, schnell, instabil)", "R", Family::Network, Stability::Unstable),
    Row(6, "Bitonicnaturalmergesort (mit einfachem bitonischem iterativem Verschmelzen, schnell, instabil)", "VR", Family::Network, Stability::Unstable),
    Row(7, "Bitonicnaturalmergesort simultan / parallel / multihtreading (einfaches bitonisches iteratives Verschmelzen, schnell, instabil)", "MQVT", Family::Parallel, Stability::Unstable),
    Row(8, "Bitonicmergesort (Spaltenanzahl muß 2er-Potenz sein, iterativ, iteratives Verschmelzen, schnell, instabil)", "2R", Family::Network, Stability::Unstable),
    Row(9, "Bitonicmergesort (Spaltenanzahl 2er-Potenz, iterativ, iteratives simultanes Verschmelzen, mittelschnell ab 2 Prozess., instabil)", "2VTR", Family::Parallel, Stability::Unstable),
    Row(10, "Bitonicmergesort (Spaltenanzahl muß 2er-Potenz sein, iterativ, rekursives Verschmelzen, schnell, instabil)", "2R", Family::Network, Stability::Unstable),
    Row(11, "Bitonicmergesort (Spaltenanzahl muß 2er-Potenz sein, iterativ, rekursives inverses Verschmelzen, schnell, instabil)", "2R", Family::Network, Stability::Unstable),
    Row(12, "Bitonicmergesort (Spaltenanzahl muß 2er-Potenz sein, iterativ, rekursives zufälliges Verschmelzen, schnell, instabil)", "2R", Family::Network, Stability::Unstable),
    Row(13, "Bitonicmergesort (Spaltenanzahl 2er-Potenz, iterativ, rekursives simultanes Verschmelzen, mittelschnell ab 2 Prozess., instabil)", "2MVTR", Family::Parallel, Stability::Unstable),
    Row(14, "Bitonicmergesort (Spaltenanzahl muß 2er-Potenz sein, rekursiv, iteratives Verschmelzen, schnell, instabil)", "2R", Family::Network, Stability::Unstable),
    Row(15, "Bitonicmergesort (Spaltenanzahl 2er-Potenz, rekursiv, iteratives simultanes Verschmelzen, mittelschnell ab 2 Prozess., instabil)", "2VTR", Family::Parallel, Stability::Unstable),
    Row(16, "Bitonicmergesort (Spaltenanzahl muß 2er-Potenz sein, rekursiv, rekursives Verschmelzen, schnell, instabil)", "2R", Family::Network, Stability::Unstable),
    Row(17, "Bitonicmergesort (Spaltenanzahl muß 2er-Potenz sein, rekursiv, rekursives inverses Verschmelzen, schnell, instabil)", "2R", Family::Network, Stability::Unstable),
    Row(18, "Bitonicmergesort (Spaltenanzahl 2er-Potenz, rekursiv, rekursives zufälliges Verschmelzen, schnell, instabil)", "2R", Family::Network, Stability::Unstable),
    Row(19, "Bitonicmergesort (Spaltenanzahl 2er-Potenz, rekursiv, rekursives simultanes Verschmelzen, mittelschnell ab 2 Prozess., instabil)", "2MVTR", Family::Parallel, Stability::Unstable),
    Row(20, "Bitonicmergesort iterativ (mit einfachem bitonischem iterativem Verschmelzen, schnell, instabil)", "R", Family::Network, Stability::Unstable),
    Row(21, "Bitonicmergesort iterativ simultan (einfaches bitonisches iteratives Verschmelzen, schnell ab 2 Proz., instabil)", "WT", Family::Parallel, Stability::Unstable),
    Row(22, "Bitonicmergesort iterativ simultan (iteratives simultanes Verschmelzen, schnell ab 2 Prozessoren, instabil)", "2MWTR", Family::Parallel, Stability::Unstable),
    Row(23, "Bitonicmergesort iterativ simultan (rekursives simultanes Verschmelzen, schnell ab 2 Prozessoren, instabil)", "2WVTR", Family::Parallel, Stability::Unstable),
    Row(24, "Bitonicmergesort rekursiv simultan (einfaches bitonisches iteratives Verschmelzen, schnell ab 2 Proz., instabil)", "WVTR", Family::Parallel, Stability::Unstable),
    Row(25, "Bitonicmergesort rekursiv simultan (iteratives simultanes Verschmelzen, schnell ab 2 Prozessoren, instabil)", "2MWTR", Family::Parallel, Stability::Unstable),
    Row(26, "Bitonicmergesort rekursiv simultan (rekursives simultanes Verschmelzen, schnell ab 2 Prozessoren, instabil)", "2MWVTR", Family::Parallel, Stability::Unstable),
    Row(27, "Bogosort 1 (Permutationen durch Nachbartausch, erst tauschen, dann vergleichen - extrem langsam, instabil)", "VR", Family::Joke, Stability::Unstable, SpeedClass::Factorial),
    Row(28, "Bogosort 2 beschleunigt (wie vorher, aber nur tauschen, wenn das ordnet, langsam, stabil)", "VSR", Family::Joke, Stability::Stable),
    Row(29, "Bogosort 3 (Permutationen durch symmetrische Tausche, erst tauschen, dann vergleichen - extrem langsam, instabil)", "VR", Family::Joke, Stability::Unstable, SpeedClass::Factorial),
    Row(30, "Bogosort 4 beschleunigt (wie vorher, nur tauschen, wenn das ordnet, langsam, stabil)", "VSR", Family::Joke, Stability::Stable),
    Row(31, "Bozosort 1 (erst Zufallspaar tauschen (nur Nachbarn), dann vergleichen, extrem langsam, instabil)", "VR", Family::Joke, Stability::Unstable, SpeedClass::Factorial),
    Row(32, "Bozosort 2 (erst Zufallspaar tauschen (Zufallsdistanzen), dann vergleichen, extrem langsam, instabil)", "VR", Family::Joke, Stability::Unstable, SpeedClass::Factorial),
    Row(33, "Bozosort 3 schneller (erst Zufallspaar vergleichen (nur Nachbarn), dann tauschen, sehr langsam, stabil)", "VSR", Family::Joke, Stability::Stable),
    Row(34, "Bozosort 4 schneller (erst Zufallspaar (Zufallsdistanzen) prüfen, dann tauschen, sehr langsam, instabil)", "VSR", Family::Joke, Stability::Unstable),
    Row(35, "Bozosort 5 schneller, verbessert (abnehmende Distanzen, sehr langsam, instabil)", "VSR", Family::Joke, Stability::Unstable),
    Row(36, "Bubble-/Sinkingsort (mit Verschiebungen, langsam, stabil)", "R", Family::Exchange, Stability::Stable),
    Row(37, "Bubble-/Sinkingsort (mit Vertauschungen, langsam, stabil)", "VSR", Family::Exchange, Stability::Stable),
    Row(38, "Bubble-/Sinkingsort (inverses Sortieren, aber gleiches Sortierergebnis, mit Verschiebungen, langsam, stabil)", "R", Family::Exchange, Stability::Stable),
    Row(39, "Bubble-/Sinkingsort (inverses Sortieren, aber gleiches Sortierergebnis, mit Vertauschungen, langsam, stabil)", "VSR", Family::Exchange, Stability::Stable),
    Row(40, "Bubble-/Sinkingsort (inverses Sortieren, aber gleiches Sortierergebnis, optimierte Variante, langsam, stabil)", "VSR", Family::Exchange, Stability::Stable),
    Row(41, "Circlesort (schnell, instabil)", "VSLR", Family::Exchange, Stability::Unstable),
    Row(42, "Circlesort (inverses Sortieren, aber gleiches Sortierergebnis, schnell, instabil)", "VSLR", Family::Exchange, Stability::Unstable),
    Row(43, "Circlesort (zufällige Sortierreihenfolge, aber gleiches Sortierergebnis, schnell, instabil)", "VSLR", Family::Exchange, Stability::Unstable),
    Row(44, "Circlesort simultan / parallelverarbeitet / Multithreading (schnell ab 2 Prozessoren, instabil)", "MVTR", Family::Parallel, Stability::Unstable),
    Row(45, "Comb-/Gapsort (mittelschnell, bedingt stabil)", "VSR", Family::Exchange, Stability::ConditionallyStable),
    Row(46, "Comb-/Gapsort simultan / parallelverarbeitet / Multithreading (mittelschnell ab 2 Prozessoren, instabil)", "QVTR", Family::Parallel, Stability::Unstable),
    Row(47, "Cyclesort (schnell, instabil)", "", Family::Selection, Stability::Unstable),
    Row(48, "Distribution Counting / Bucketsort (sehr schnell)", "C", Family::Distribution, Stability::None),
    Row(49, "Grailsort (mit iterativem Grailmerge, schnell, stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(50, "Grailsort (mit rekursivem Grailmerge, schnell (Blocktauschalgorithmus), stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(51, "Grailsort (mit einfachem Verschmelzen, schnell, stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(52, "Heapsort (Originalversion, Absenken mit Zwischenspeicher, schnell, instabil)", "VR", Family::Heap, Stability::Unstable),
    Row(53, "Heapsort (verbesserte Version, Loch bis zum Blatt, schnell, bedingt stabil)", "VSR", Family::Heap, Stability::ConditionallyStable),
    Row(54, "Heapsort (Alternativvariante, schnell, instabil)", "VR", Family::Heap, Stability::Unstable),
    Row(55, "Heapsort (iterativ mit Stapel, schnell, bedingt stabil)", "VSR", Family::Heap, Stability::ConditionallyStable),
    Row(56, "Heapsort (rekursiv, beide Teilbäume, mittellangsam, bedingt stabil)", "VSR", Family::Heap, Stability::ConditionallyStable),
    Row(57, "Heapsort (rekursiv, Größtes von dreien, schnell, instabil)", "R", Family::Heap, Stability::Unstable),
    Row(58, "Heapsort (Bottom-Up, Blattsuche mit Rotation, schnell, bedingt stabil)", "VSR", Family::Heap, Stability::ConditionallyStable),
    Row(59, "Heapsort (Bottom-Up, schnell, instabil)", "VSR", Family::Heap, Stability::Unstable),
    Row(60, "n-Heapsort (unterschiedlich langsam / schnell, bedingt stabil)", "PVSR", Family::Heap, Stability::ConditionallyStable),
    Row(61, "Heap-F-Sort (unterschiedlich langsam / schnell, bedingt stabil)", "PVSR", Family::Heap, Stability::ConditionallyStable),
    Row(62, "Heapsort stabil (mittellangsam)", "VSR", Family::Smooth, Stability::Stable),
    Row(63, "Heapsort invers (schnell, bedingt stabil)", "VSR", Family::Heap, Stability::ConditionallyStable),
    Row(64, "Insertion- / Gnomesort original (mit Verschiebungen, langsam, stabil)", "VR", Family::Insertion, Stability::Stable),
    Row(65, "Insertion- / Gnomesort original (mit Vertauschungen, langsam, stabil)", "VR", Family::Insertion, Stability::Stable),
    Row(66, "Insertion- / Gnomesort 2 (langsam, stabil)", "VSR", Family::Insertion, Stability::Stable),
    Row(67, "Insertion- / Gnomesort 3 (langsam, stabil)", "VSR", Family::Insertion, Stability::Stable),
    Row(68, "Insertion- / Gnomesort, inverses Sortieren, aber gleiches Sortierergebnis (mit Verschiebungen, langsam, stabil)", "VR", Family::Insertion, Stability::Stable),
    Row(69, "Insertion- / Gnomesort, inverses Sortieren, aber gleiches Sortierergebnis (mit Vertauschungen, langsam, stabil)", "VR", Family::Insertion, Stability::Stable),
    Row(70, "Insertion- / Gnomesort biderektional (mit Verschiebungen, langsam, stabil)", "VR", Family::Insertion, Stability::Stable),
    Row(71, "Insertion- / Gnomesort biderektional (mit Vertauschungen, langsam, stabil)", "VR", Family::Insertion, Stability::Stable),
    Row(72, "Insertion- / Gnomesort simultan / parallelverarbeitet / Multithreading (fragil, kleine Spaltenanzahl wählen, sehr langsam, stabil)", "QVTR", Family::Parallel, Stability::Stable, SpeedClass::Fragile),
    Row(73, "Merge-Insertion-Sort (mit Paaren, mittelschnell, instabil)", "VSR", Family::Insertion, Stability::Unstable),
    Row(74, "Merge-Insertion-Sort (mit Vierergruppen, mittellangsam, instabil)", "VSR", Family::Insertion, Stability::Unstable),
    Row(75, "Mergesort (original, ex situ / out of place, schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(76, "Mergesort enhanced (ex situ / out of place, schnell, instabil)", "VLR", Family::Merge, Stability::Unstable),
    Row(77, "Mergesort (in situ / in place, Simpleswapsort, mittelschnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(78, "Mergesort (in situ / in place, modifiziertes Simpleswapsort, mittellangsam (abhgg. vom Blocktauschalgorithmus), bedingt stabil)", "BVSLR", Family::Merge, Stability::ConditionallyStable),
    Row(79, "Mergesort (in situ / in place, Swapsort, schnell, stabil)", "PVR", Family::Merge, Stability::Stable),
    Row(80, "Mergesort (in situ, mit Decompositionsmerge, schnell (abh. v. Blocktauschalgorith.), stabil)", "BPVR", Family::Merge, Stability::Stable),
    Row(81, "Mergesort (in situ / in place, ziemlich schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(82, "Mergesort (in situ / in place, Verschiebeeinfügen, langsam, instabil)", "VSLR", Family::Merge, Stability::Unstable),
    Row(83, "Mergesort (in situ / in place, paarweises Reparieren, langsam, instabil)", "VSR", Family::Merge, Stability::Unstable),
    Row(84, "Mergesort (in situ / in place, Einfügeverschmelzen, langsam, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(85, "Mergesort (in situ / in place, perfektes Mischen mit Stapel, mittelschnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(86, "Mergesort (in situ / in place, perfektes Mischen mit Richtungswechsel, mittelschnell, bedingt stabil)", "BVSR", Family::Merge, Stability::ConditionallyStable),
    Row(87, "Mergesort (in situ / in place, gleich lange Teilfolgen, mittelschnell, bedingt stabil)", "BVSR", Family::Merge, Stability::ConditionallyStable),
    Row(88, "Mergesort (in situ / in place, Teilen und Rotieren, mittelschnell (abhängig vom Blocktauschalgorithmus), stabil)", "BR", Family::Merge, Stability::Stable),
    Row(89, "Mergesort (in situ / in place, Wurzelblöcke, mittelschnell, instabil)", "VLR", Family::Merge, Stability::Unstable),
    Row(90, "Mergesort (in situ / in place, symmetrisches Verschmelzen, mittelschnell (abhängig vom Blocktauschalgorithmus), stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(91, "Mergesort (in situ / in place, Blockmerge mit Puffer, mittelschnell (abhängig vom Blocktauschalgorithmus), instabil)", "BVSLR", Family::Merge, Stability::Unstable),
    Row(92, "Mergesort (in situ / in place, Blockmerge mit Puffer und Marken, mittelschnell (abhängig vom Blocktauschalgorithmus), stabil)", "BVSR", Family::Merge, Stability::Stable),
    Row(93, "Mergesort (in situ / in place, Bisektionsverschmelzen, mittelschnell (abhängig vom Blocktauschalgorithmus), stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(94, "Mergesort (in situ / in place, Block-/Wikisort, mittelschnell, stabil)", "BVSR", Family::Merge, Stability::Stable),
    Row(95, "Mergesort (in situ / in place, halbierendes Rotieren, mittelschnell (abhängig vom Blocktauschalgorithmus), stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(96, "Mergesort (ex situ / out of place, mittelschnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(97, "Mergesort (in situ / in place, mittellangsam (abhängig vom Blocktauschalgorithmus), stabil)", "BR", Family::Merge, Stability::Stable),
    Row(98, "Mergesort (in situ / in place, mit iterativem Grailmerge, mittellangsam, stabil)", "BVSR", Family::Merge, Stability::Stable),
    Row(99, "Mergesort (in situ / in place, mit rekursivem Grailmerge, mittelschnell, stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(100, "Mergesort (in situ, mit Duelmerge, ziemlich schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(101, "Mergesort (in situ, erweitert, nur Vorwärtsmerge, mittelschnell, instabil)", "BVR", Family::Merge, Stability::Unstable),
    Row(102, "Mergesort (i.s., erweitert, Vor- & Rückwärtsmerge, mit.schnell, instabil)", "BVR", Family::Merge, Stability::Unstable),
    Row(103, "Mergesort (in situ, ziemlich schnell (abhängig vom Blocktauschalgorithmus), stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(104, "Mergesort (in situ, vereinfacht, mittellangsam (abh. v. Blocktauschalgorithmus), stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(105, "Mergesort (in situ / in place, mit iterativem Verschmelzen, mittelschnell, stabil)", "BVSR", Family::Merge, Stability::Stable),
    Row(106, "Mergesort (in situ / in place, mit rekursivem Verschmelzen, mittelschnell, stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(107, "Mergesort (in situ / in place, Blockmerge, langsam, stabil)", "BVSR", Family::Merge, Stability::Stable),
    Row(108, "Mergesort (in situ / in place, Partitionsmerge, mittellangsam, stabil)", "BPVR", Family::Merge, Stability::Stable),
    Row(109, "Mergesort (in situ / in place, nächste Paare, mittelschnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(110, "Mergesort mit asymmetrischer Partitionierung, linkes Teilarray kleiner, rechts größer (ex situ, schnell, stabil)", "PVR", Family::Merge, Stability::Stable),
    Row(111, "Mergesort mit asymmetrischer Partitionierung, linkes Teilarray großer, rechtes kleiner (ex situ, schnell, stabil)", "PVR", Family::Merge, Stability::Stable),
    Row(112, "Mergesort mit asymmetrischer Partitionierung, Teilungsposition zufällig, konstantes Teilungsverhältnis (ex situ, schnell, stabil)", "PVR", Family::Merge, Stability::Stable),
    Row(113, "Mergesort mit asymmetrischer Partitionierung, zufällige Teilarraygrößen (ex situ, schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(114, "Mergesort mit inversem Sortieren, aber gleichem Sortierergebnis (ex situ / out of place, schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(115, "Mergesort mit zufälligem Sortieren, aber gleichem Sortierergebnis, ex situ / out of place, schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(116, "Mergesort (in situ / in place, schnell, instabil)", "VSR", Family::Merge, Stability::Unstable),
    Row(117, "Mergesort (in situ / in place, HP/SGI STL, schnell (abhängig vom Blocktauschalgorithmus), stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(118, "Mergesort (in situ / in place, odd-even, Spaltenanzahl muß 2erPotenz sein, schnell, bedingt stabil)", "2VSR", Family::Network, Stability::ConditionallyStable),
    Row(119, "Mergesort (in situ / in place, Arbeitsbereich, mittelschnell, instabil)", "VR", Family::Merge, Stability::Unstable),
    Row(120, "Mergesort (in situ / in place, Arbeitsbereich, inverser Sortierverlauf, aber gleiches Sortierergebnis, mittelschnell, instabil)", "VR", Family::Merge, Stability::Unstable),
    Row(121, "Mergesort (in situ / in place, Arbeitsbereich in Dritteln, mittelschnell, instabil)", "VR", Family::Merge, Stability::Unstable),
    Row(122, "Mergesort (in situ / in place, Arbeitsbereich in Dritteln, inverser Sortierverlauf, mittelschnell, instabil)", "VR", Family::Merge, Stability::Unstable),
    Row(123, "Mergesort (in situ / in place, Arbeitsbereich, lokal stabilisierbar, mittelschnell, instabil)", "VLR", Family::Merge, Stability::Unstable),
    Row(124, "Mergesort (in situ / in place, Arbeitsbereich, lokal stabilisierbar, inverser Sortierverlauf, mittelschnell, instabil)", "VLR", Family::Merge, Stability::Unstable),
    Row(125, "Mergesort iterativ (ex situ / out of place, schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(126, "Mergesort iterativ simultan / parallelverarbeitet / Multithreading (ex situ, schnell ab 2 Prozessoren, stabil)", "WT", Family::Parallel, Stability::Stable),
    Row(127, "Mergesort rekursiv simultan / parallelverarbeitet / Multithreading (ex situ, schnell ab 2 Prozessoren, stabil)", "WT", Family::Parallel, Stability::Stable),
    Row(128, "Minsertionsort (langsam, stabil)", "VR", Family::Insertion, Stability::Stable),
    Row(129, "Naturalmergesort (original, ex situ / out of place, schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(130, "Naturalmergesort beschleunigt (erkennt & beseitigt abfallende Teilmengen, schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(131, "Naturalmergesort (mit Scratchmerge, ex situ / out of place, schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(132, "Naturalmergesort (in situ / in place, Simpleswapsort, mittelschnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(133, "Naturalmergesort (in situ / in place, modifiziertes Simpleswapsort, mittellangsam (abhgg.vom Blocktauschalgor.), bedingt stabil)", "BVSLR", Family::Merge, Stability::ConditionallyStable),
    Row(134, "Naturalmergesort (in situ / in place, Swapsort, schnell, stabil)", "PVR", Family::Merge, Stability::Stable),
    Row(135, "Naturalmergesort (in situ, Decompositionsmerge, schnell (abh. v. Blocktauschalgor.), stabil)", "BPVR", Family::Merge, Stability::Stable),
    Row(136, "Naturalmergesort (in situ / in place, ziemlich schnell, stabil)", "VSR", Family::Merge, Stability::Stable),
    Row(137, "Naturalmergesort (in situ / in place, Verschiebeeinfügen, langsam, instabil)", "VSLR", Family::Merge, Stability::Unstable),
    Row(138, "Naturalmergesort (in situ / in place, Einfügeverschmelzen, langsam, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(139, "Naturalmergesort (in situ / in place, perfektes Mischen mit Stapel, mittelschnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(140, "Naturalmergesort (in situ / in place, perfektes Mischen mit Richtungswechsel, mittelschnell, bedingt stabil)", "BVSR", Family::Merge, Stability::ConditionallyStable),
    Row(141, "Naturalmergesort (in situ / in place, Teilen und Rotieren, mittelschnell (abhängig v. Blocktauschalgor.), stabil)", "BVSR", Family::Merge, Stability::Stable),
    Row(142, "Naturalmergesort (in situ / in place, Wurzelblöcke, mittelschnell, instabil)", "VLR", Family::Merge, Stability::Unstable),
    Row(143, "Naturalmergesort (in situ / in place, symmetrisches Verschmelzen, mittelschnell (abhängig vom Blocktauschalgor.), stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(144, "Naturalmergesort (in situ / in place, Blockmerge mit Puffer, mittelschnell (abhhängig v. Blocktauschalgor.), instabil)", "BVSLR", Family::Merge, Stability::Unstable),
    Row(145, "Naturalmergesort (in situ / in place, Blockmerge mit Puffer und Marken, mittelschnell (abhängig vom Blocktauschalgor.), stabil)", "BVSR", Family::Merge, Stability::Stable),
    Row(146, "Naturalmergesort (in situ / in place, Bisektionsverschmelzen, mittelschnell (abhängig vom Blocktauschalgor.), stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(147, "Naturalmergesort (in situ / in place, Block-/Wikisort, mittelschnell, stabil)", "BVSR", Family::Merge, Stability::Stable),
    Row(148, "Naturalmergesort (in situ / in place, halbierendes Rotieren, mittelschnell (abhängig vom Blocktauschalgorithmus), stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(149, "Naturalmergesort (ex situ / out of place, mittelschnell, stabil)", "VSR", Family::Merge, Stability::Stable),
    Row(150, "Naturalmergesort (in situ / in place, mittellangsam (abhängig vom Blocktauschalgorithmus), stabil)", "BVSR", Family::Merge, Stability::Stable),
    Row(151, "Naturalmergesort (in situ / in place, mit iterativem Grailmerge, mittellangsam, stabil)", "BVSR", Family::Merge, Stability::Stable),
    Row(152, "Naturalmergesort (in situ / in place, mit rekursivem Grailmerge, mittelschnell, stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(153, "Naturalmergesort (in situ, mit Duelmerge, ziemlich schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(154, "Naturalmergesort (in situ / in place, erweitert, mittelschnell, instabil)", "BVR", Family::Merge, Stability::Unstable),
    Row(155, "Naturalmergesort (in situ, ziemlich schnell (abhäng.v.Blocktauschalgorithmus), stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(156, "Naturalmergesort (in situ, vereinfacht, mittellangsam (abh.v.Blocktauschalgorith.), stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(157, "Naturalmergesort (in situ / in place, mit rekursivem Verschmelzen, mittelschnell, stabil)", "BVR", Family::Merge, Stability::Stable),
    Row(158, "Naturalmergesort (in situ / in place, Blockmerge, langsam, stabil)", "BVSR", Family::Merge, Stability::Stable),
    Row(159, "Naturalmergesort (in situ / in place, Partitionsmerge, mittellangsam, stabil)", "BPVR", Family::Merge, Stability::Stable),
    Row(160, "Naturalmergesort (in situ / in place, nächste Paare, mittelschnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(161, "Naturalmergesort simultan / parallelverarbeitet / Multithread. (ex situ, mittelschnell ab 2 Prozessoren, stabil, aus Mainthread)", "MQVTS", Family::Parallel, Stability::Stable),
    Row(162, "Naturalmergesort simultan / parallelverarbeitet / Multithread. (ex situ, mittelschnell ab 2 Prozessoren, stabil, mit Startthread)", "QWEVT", Family::Parallel, Stability::Stable),
    Row(163, "Naturalmergesort, das wie einfaches Mergesort aussieht (ex situ, schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(164, "Oet(Odd-Even-Tanspositions)-/Bricksort (langsam, stabil)", "VSR", Family::Exchange, Stability::Stable),
    Row(165, "Oet-/Bricksort simultan / parallelverarbeitet / Multithreading (fragil, kleine Spaltenanzahl wählen, sehr langsam, stabil)", "QVTR", Family::Parallel, Stability::Stable, SpeedClass::Fragile),
    Row(166, "Pancakesort original (langsam, bedingt stabil)", "VSR", Family::Selection, Stability::ConditionallyStable),
    Row(167, "Pancakesort modifiziert (langsam, bedingt stabil)", "VSR", Family::Selection, Stability::ConditionallyStable),
    Row(168, "Pancakesort simultan / parallelverarbeitet / Multithreading (fragil, kleine Spaltenanzahl wählen, sehr langsam, bedingt stabil)", "QVTSR", Family::Parallel, Stability::ConditionallyStable, SpeedClass::Fragile),
    Row(169, "Partitsort (mittelschnell, bedingt stabil)", "VSR", Family::Partition, Stability::ConditionallyStable),
    Row(170, "Partitsort (simultan / parallelverarbeitet / Multithreading, mittellangsam ab 2 Prozessoren, bedingt stabil, aus Mainthread)", "QVTSR", Family::Parallel, Stability::ConditionallyStable),
    Row(171, "Partitsort (simultan / parallelverarbeitet / Multithreading, mittellangsam ab 2 Prozessoren, bedingt stabil, mit Startthread)", "QWEVTSR", Family::Parallel, Stability::ConditionallyStable),
    Row(172, "Patiencesort (in situ / in place, ziemlich langsam, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(173, "Patiencesort (in situ / in place, ziemlich langsam, stabil, inverses Vorgehen bei der Stapelbildung)", "VR", Family::Merge, Stability::Stable),
    Row(174, "Patiencesort (ex situ / out of place, sehr schnell, stabil)", "", Family::Tree, Stability::Stable),
    Row(175, "Plaselsort (auch Swapsort genannt, schnell, instabil)", "VR", Family::Selection, Stability::Unstable),
    Row(176, "Plaselsort vereinfacht (auch Cyclesort, nicht für alle Mengen, schnell)", "VR", Family::Selection, Stability::None),
    Row(177, "Proportion Extend Sort (schnell (abhängig vom Blocktauschalgorithmus), instabil)", "PVR", Family::Partition, Stability::Unstable),
    Row(178, "Quicksort (original, schnell, instabil)", "VSLR", Family::Quick, Stability::Unstable),
    Row(179, "Quicksort (inverses Sortieren, aber gleiches Sortierergebnis, stackoptimiert, schnell, instabil)", "VSLR", Family::Quick, Stability::Unstable),
    Row(180, "Quicksort (stackoptimiert, schnell, instabil)", "VSLR", Family::Quick, Stability::Unstable),
    Row(181, "Quicksort mit 3-Wege-Partitionierung (schnell, instabil)", "VR", Family::Quick, Stability::Unstable),
    Row(182, "Quicksort mit gemittelter Pivotberechnung (Meansort, schnell, instabil)", "R", Family::Quick, Stability::Unstable),
    Row(183, "Quicksort simultan / parallelverarbeitet / Multithreading (schnell ab 2 Prozessoren, instabil)", "MWVTR", Family::Parallel, Stability::Unstable),
    Row(184, "Quicksort mit halbstabiler Partitionierung (nur linke Partition stabil, einseitiger Durchlauf, schnell, bedingt stabil)", "SLR", Family::Quick, Stability::ConditionallyStable),
    Row(185, "Quicksort stabil (unterschiedlich schnell (abhängig von der Puffergröße))", "PR", Family::Quick, Stability::Stable),
    Row(186, "Quicksort stabil (Binärversion, unterschiedlich schnell (abhängig v. Blocktauschalgor. u. Segmentgröße))", "BPR", Family::Quick, Stability::Stable),
    Row(187, "Quicksort stabil (Binärversion 2, unterschiedlich schnell (Blocktauschalg.u.Segmentgröße))", "BPR", Family::Quick, Stability::Stable),
    Row(188, "Quicksort stabil (schnell (abhängig vom Blocktauschalgorithmus))", "BVR", Family::Quick, Stability::Stable),
    Row(189, "Quicksort stabil (Trisort, ex situ / out of place, sehr schnell)", "R", Family::Quick, Stability::Stable),
    Row(190, "Quicksort stabil (mittelschnell (abhängig vom Blocktauschalgorithmus))", "BR", Family::Quick, Stability::Stable),
    Row(191, "Quicksort stacklos (IQ-Sort, schnell, instabil)", "VR", Family::Quick, Stability::Unstable),
    Row(192, "Quicksort stacklos (O-Sort, unterschiedlich schnell (abh. v. Startmenge), instabil)", "R", Family::Quick, Stability::Unstable),
    Row(193, "Quicksort stacklos (GO-Sort, generalisiertes O-Sort, unterschiedlich schnell (Startmenge), instabil)", "VR", Family::Quick, Stability::Unstable),
    Row(194, "Radixsort L(east) S(ignificant) D(igit), iterativ (schnell, stabil)", "R", Family::Distribution, Stability::Stable),
    Row(195, "Radixsort L(east) S(ignificant) D(igit), rekursiv (schnell, stabil)", "R", Family::Distribution, Stability::Stable),
    Row(196, "Radixsort M(ost) S(ignificant) D(igit), iterativ, in situ / in place (schnell, instabil)", "R", Family::Distribution, Stability::Unstable),
    Row(197, "Radixsort M(ost) S(ignificant) D(igit), iterativ, ex situ / out of place (schnell, stabil)", "R", Family::Distribution, Stability::Stable),
    Row(198, "Radixsort MSD, iterativ, simultan / parallel / Multithread., in situ / in place (schnell ab 2 Prozessoren, instabil, aus Mainthread)", "MQVTR", Family::Parallel, Stability::Unstable),
    Row(199, "Radixsort MSD, iterativ, simultan / parallel / Multithread., in situ / in place (schnell ab 2 Prozessoren, stabil, aus Mainthread)", "QT", Family::Parallel, Stability::Stable),
    Row(200, "Radixsort MSD, iterativ, simultan / parallel / Multithread., in situ / in place (schnell ab 2 Prozessoren, instabil, mit Startthread)", "MQWEVTR", Family::Parallel, Stability::Unstable),
    Row(201, "Radixsort MSD, iterativ, simultan / parallel / Multithread., in situ / in place (schnell ab 2 Prozessoren, stabil, mit Startthread)", "QWET", Family::Parallel, Stability::Stable),
    Row(202, "Radixsort M(ost) S(ignificant) D(igit), rekursiv, in situ / in place (Quicksort mit Binärvergleich, schnell, instabil)", "R", Family::Distribution, Stability::Unstable),
    Row(203, "Radixsort M(ost) S(ignificant) D(igit), rekursiv, ex situ / out of place (schnell, stabil)", "R", Family::Distribution, Stability::Stable),
    Row(204, "Radixsort MSD, rekursiv, simultan / Multithr., in situ / in place (Quicksort mit Binärvergleich, schnell ab 2 Prozessoren, instabil)", "MWVTR", Family::Parallel, Stability::Unstable),
    Row(205, "Radixsort MSD, rekursiv, simultan / parallelverarbeitet / Multithread., ex situ / out of place (schnell ab 2 Prozessoren, stabil)", "WT", Family::Parallel, Stability::Stable),
    Row(206, "Red-Black-Sort (sehr schnell, stabil)", "", Family::Tree, Stability::Stable),
    Row(207, "rlx-Sort (schnell, stabil)", "V", Family::Distribution, Stability::Stable),
    Row(208, "Selectionsort (schnell, bedingt stabil)", "VSLR", Family::Selection, Stability::ConditionallyStable),
    Row(209, "Selectionsort (inverses Sortieren, aber gleiches Sortierergebnis, schnell, bedingt stabil)", "VSLR", Family::Selection, Stability::ConditionallyStable),
    Row(210, "Selectionsort beschleunigt (gleichzeitige Minimums- & Maximumssuche) (schnell, bedingt stabil)", "VSLR", Family::Selection, Stability::ConditionallyStable),
    Row(211, "Selectionsort simultan / parallelverarbeitet / Multithreading (fragil, kleine Spaltenanzahl wählen, sehr langsam, bedingt stabil)", "VTSR", Family::Parallel, Stability::ConditionallyStable, SpeedClass::Fragile),
    Row(212, "Shaker- / Cocktailsort  (langsam, stabil)", "VSR", Family::Exchange, Stability::Stable),
    Row(213, "Shaker- / Cocktailsort simultan / parallelverarbeitet / Multithreading (langsam ab 2 Prozessoren, instabil, aus Mainthread)", "QVTSR", Family::Parallel, Stability::Unstable),
    Row(214, "Shaker- / Cocktailsort simultan / parallelverarbeitet / Multithreading (langsam ab 2 Prozessoren, instabil, mit Startthread)", "QWEVTR", Family::Parallel, Stability::Unstable),
    Row(215, "Shearsort 1 (unterschiedlich langsam, bedingt stabil)", "PVSLR", Family::Network, Stability::ConditionallyStable),
    Row(216, "Shearsort 1 simultan / parallelverarbeitet / Multithreading (ziemlich langsam ab 2 Prozessoren, bedingt stabil, aus Mainthread)", "PQVTSLR", Family::Parallel, Stability::ConditionallyStable),
    Row(217, "Shearsort 1 simultan / parallelverarbeitet / Multithreading (ziemlich langsam ab 2 Prozessoren, bedingt stabil, mit Startthread)", "PQWEVTSR", Family::Parallel, Stability::ConditionallyStable),
    Row(218, "Shearsort 2 (unterschiedlich langsam, bedingt stabil)", "PVSLR", Family::Network, Stability::ConditionallyStable),
    Row(219, "Shearsort 2 simultan / parallelverarbeitet / Multithreading (ziemlich langsam ab 2 Prozessoren, bedingt stabil, aus Mainthread)", "MPQVTSLR", Family::Parallel, Stability::ConditionallyStable),
    Row(220, "Shearsort 2 simultan / parallelverarbeitet / Multithreading (ziemlich langsam ab 2 Prozessoren, bedingt stabil, mit Startthread)", "PQWEVTSR", Family::Parallel, Stability::ConditionallyStable),
    Row(221, "Shellsort (original, mittelschnell, instabil)", "LR", Family::Insertion, Stability::Unstable),
    Row(222, "Shellsort (Distanzfolge 2^k-1, mittelschnell, instabil)", "LR", Family::Insertion, Stability::Unstable),
    Row(223, "Shellsort (Distanzfolge 2^k+1, mittelschnell, instabil)", "LR", Family::Insertion, Stability::Unstable),
    Row(224, "Shellsort (Distanzfolge (3^k-1)/2, mittelschnell, instabil)", "LR", Family::Insertion, Stability::Unstable),
    Row(225, "Shellsort (Distanzfolge (3^k+1)/2, mittelschnell, instabil)", "LR", Family::Insertion, Stability::Unstable),
    Row(226, "Shellsort (Distanzfolge mit Faktor 2,2, mittelschnell, instabil)", "LR", Family::Insertion, Stability::Unstable),
    Row(227, "Shellsort simultan / parallelverarbeitet / Multithr. (Distanzfolge Shell, mittellangsam ab 2 Prozessoren, instabil, aus Mainthread)", "QVTR", Family::Parallel, Stability::Unstable),
    Row(228, "Shellsort simultan / parallelverarbeitet / Multithr. (Distanzfolge Shell, mittellangsam ab 2 Prozessoren, instabil, mit Startthread)", "QWEVTR", Family::Parallel, Stability::Unstable),
    Row(229, "Simple- / Naiselsort 1 (mittellangsam, bedingt stabil)", "VSR", Family::Selection, Stability::ConditionallyStable),
    Row(230, "Simple- / Naiselsort 1 invers (mittellangsam, bedingt stabil)", "VSR", Family::Selection, Stability::ConditionallyStable),
    Row(231, "Simple- / Naiselsort 2 (mittellangsam, bedingt stabil)", "VSR", Family::Selection, Stability::ConditionallyStable),
    Row(232, "Simple- / Naiselsort 3 (mittellangsam, bedingt stabil)", "VSR", Family::Selection, Stability::ConditionallyStable),
    Row(233, "Simple- / Naiselsort 4 (mittellangsam, bedingt stabil)", "VSR", Family::Selection, Stability::ConditionallyStable),
    Row(234, "Skipsort (sehr schnell, stabil)", "", Family::Tree, Stability::Stable),
    Row(235, "Slowsort (sehr, sehr langsam, bedingt stabil)", "VSR", Family::Joke, Stability::ConditionallyStable, SpeedClass::Superpolynomial),
    Row(236, "Slowsort (inverses Sortieren, aber gleiches Sortierergebnis, sehr, sehr langsam, bedingt stabil)", "VSR", Family::Joke, Stability::ConditionallyStable, SpeedClass::Superpolynomial),
    Row(237, "Smoothsort (Erstfassung, schnell, instabil)", "VR", Family::Smooth, Stability::Unstable),
    Row(238, "Smoothsort (mit Bitvektor, schnell, instabil)", "VSR", Family::Smooth, Stability::Unstable),
    Row(239, "Smoothsort (mit Folgenobjekten, schnell, instabil)", "VR", Family::Smooth, Stability::Unstable),
    Row(240, "Smoothsort (Heapliste, schnell, instabil)", "VR", Family::Smooth, Stability::Unstable),
    Row(241, "Splaysort (sehr schnell, stabil)", "", Family::Tree, Stability::Stable),
    Row(242, "Splitsort (ähnlich Quicksort, ex situ, unterschiedlich langsam / schnell, stabil)", "VR", Family::Partition, Stability::Stable),
    Row(243, "Splitsort (inverses Sortieren, aber gleiches Sortierergebnis, ex situ, schnell, stabil)", "VR", Family::Partition, Stability::Stable),
    Row(244, "Splitsort (stackoptimiert, ex situ, schnell, stabil)", "VR", Family::Partition, Stability::Stable),
    Row(245, "Splitsort simultan / parallelverarbeitet / Multithreading (ggf. schnell ab 2 Prozessoren, ex situ, stabil)", "WVT", Family::Parallel, Stability::Stable),
    Row(246, "Splitsort in situ (unterschiedlich langsam (abhänig vom Blocktauschalgorithmus), stabil)", "BVR", Family::Partition, Stability::Stable),
    Row(247, "Sqrt-Sort (schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(248, "Stupidsort / Gnomesort, nur 1 Schleife (langsam, stabil)", "VSR", Family::Exchange, Stability::Stable),
    Row(249, "Swirlsort (sehr, sehr langsam, bedingt stabil)", "VS", Family::Joke, Stability::ConditionallyStable),
    Row(250, "Symmetry-Partition-Sort (schnell (abhängig vom Blocktauschalgorithmus), instabil)", "BPVR", Family::Partition, Stability::Unstable),
    Row(251, "Timsort (kompakt, schnell, stabil)", "VR", Family::Merge, Stability::Stable),
    Row(252, "Timsort (mit Galoppieren, schnell, stabil)", "VSR", Family::Merge, Stability::Stable),
    Row(253, "Treesort (sehr schnell, instabil)", "", Family::Tree, Stability::Unstable),
    Row(254, "Trippel- / Stoogesort (sehr langsam, stabil)", "VSR", Family::Joke, Stability::Stable),
    Row(255, "Trippel- / Stoogesort (sehr langsam, bedingt stabil)", "VSR", Family::Joke, Stability::ConditionallyStable),
    Row(256, "VRF(V-RE-FR)-Sort (mittellangsam, instabil)", "VTSR", Family::Partition, Stability::Unstable),
    Row(257, "*****************************************************************************************************************************************************", "", Family::Separator, Stability::None),
    Row(258, "Binärmischen (schnell, endet selbständig)", "R", Family::Shuffle, Stability::None),
    Row(259, "Fisher-Yates-Mischen (sehr schnell, endet selbständig)", "R", Family::Shuffle, Stability::None),
    Row(260, "Blättern / Bogenmischen grob (mittelschnell)", "R", Family::Shuffle, Stability::None),
    Row(261, "Blättern / Bogenmischen mittel (mittelschnell)", "R", Family::Shuffle, Stability::None),
    Row(262, "Blättern / Bogenmischen fein (mittelschnell)", "", Family::Shuffle, Stability::None),
    Row(263, "perfektes Mischen (Faro / Weben / Schwalbenschwanz) außen (ex situ, mittelschnell)", "", Family::Shuffle, Stability::None),
    Row(264, "perfektes Mischen (Faro / Weben / Schwalbenschwanz) innen (ex situ, mittelschnell)", "R", Family::Shuffle, Stability::None),
    Row(265, "perfektes Mischen (Faro / Weben / Schwalbenschwanz) außen (in situ, inshuffling, mittelschnell)", "R", Family::Shuffle, Stability::None),
    Row(266, "perfektes Mischen (Faro / Weben / Schwalbenschwanz) außen (in situ, unshuffling, mittelschnell)", "R", Family::Shuffle, Stability::None),
    Row(267, "perfektes Mischen (Faro / Weben / Schwalbenschwanz) innen (in situ, inshuffling, mittelschnell)", "R", Family::Shuffle, Stability::None),
    Row(268, "perfektes Mischen (Faro / Weben / Schwalbenschwanz) innen (in situ, unshuffling, mittelschnell)", "R", Family::Shuffle, Stability::None),
    Row(269, "Überhandmischen grob (mittelschnell)", "", Family::Shuffle, Stability::None),
    Row(270, "Überhandmischen mittel (mittelschnell)", "", Family::Shuffle, Stability::None),
    Row(271, "Überhandmischen fein (mittelschnell)", "", Family::Shuffle, Stability::None),
    Row(272, "Zufallsmischen 1.1 (beliebige Distanzen, schnell)", "", Family::Shuffle, Stability::None),
    Row(273, "Zufallsmischen 1.2 (nur Nachbarn, sehr langsam)", "", Family::Shuffle, Stability::None),
    Row(274, "Zufallsmischen 2.1 (langsam)", "R", Family::Shuffle, Stability::None),
    Row(275, "Zufallsmischen 2.2 (langsam)", "R", Family::Shuffle, Stability::None),
};

// Picks the item texts out of the rows into one plain array of pointers, for users that want
// strings side by side and not whole entries. It fills the array again on each call, so
// CatalogueItems, its one caller, keeps the result and calls it a single time. The return type
// lets readers change neither the pointers nor the characters.
const char* const* ItemTexts() {
  // The array must be static because its address leaves the function; an ordinary local would be
  // gone by the time the caller reads it. It has room for one pointer per catalogue row and starts
  // out as null pointers until the loop below has run.
  static const char* texts[kCatalogueSize];
  // Only pointers are copied, not characters, so both tables share the same literals and the array
  // costs one pointer for each row. Position i here is position i in the catalogue: texts[257] is
  // the line of asterisks, just as kCatalogue[257] is the separator entry. Skipping the separator
  // or sorting the texts would break that match.
  for (int i = 0; i < kCatalogueSize; ++i) texts[i] = kCatalogue[i].ItemText;
  // The array turns into a pointer to its first element here and the length is lost on the way,
  // which is why CatalogueItems has to put kCatalogueSize back.
  return texts;
}

}  // namespace

// The view covers the whole table in index order, separator included, and takes its length from
// the array's type. Nothing is copied, and since the table lives as long as the program, a caller
// may keep the span or references into it. A loop that wants only sorting algorithms has to leave
// out the Separator and Shuffle families itself.
std::span<const CatalogueEntry> Catalogue() { return kCatalogue; }

namespace {

// Two names for one family, kept in one record so that they cannot drift apart: one is a key that
// code compares, the other is a word for people to read. Adding a family then means adding one row
// with both.
struct FamilyNames {
  // Lower-case ASCII without blanks in each row, and different in each row. FamilyNamed relies on
  // that difference: with two equal folders the search would stop at the first, and the second
  // family could no longer be found by name. Changing a folder changes which strings FamilyNamed
  // accepts.
  const char* Folder;
  // German, like the item texts, and not bound to ASCII, as in "Einfügen". No lookup in this table
  // goes by the caption, so it can be reworded without touching FamilyNamed.
  const char* Caption;
};

// The rows carry no family value of their own; the number of the enumerator is the position. Their
// order must therefore follow the values of Family, and moving an enumerator without moving its
// row would give families each other's names, with no error from the compiler. "exchange" stands
// at 0, "heap" at 3 and "separator" at 14. If kFamilyCount grows and no row is added, the last
// places hold null pointers, which the comparison in FamilyNamed must not meet.
constexpr FamilyNames kFamilyNames[kFamilyCount] = {
    {"exchange", "Austauschen"},      {"insertion", "Einfügen"},
    {"selection", "Auswählen"},       {"heap", "Heap"},
    {"joke", "Scherzsortierer"},      {"smooth", "Smoothsort"},
    {"merge", "Mergesort"},           {"quick", "Quicksort"},
    {"distribution", "Verteilen"},    {"tree", "Baum"},
    {"network", "Netzwerke"},         {"partition", "Partitionieren"},
    {"parallel", "Parallel"},         {"shuffle", "Mischen"},
    {"separator", "Trennlinie"},
};

}  // namespace

// A direct look into the name table with the enumerator's number as position, without a range
// check. The argument must be a real Family value; a number cast to Family has to lie from 0 to
// kFamilyCount - 1 beforehand. The pointer leads to a literal, so the caller neither frees it nor
// needs a copy. FamilyNamed goes the opposite way.
const char* FamilyFolder(Family family) { return kFamilyNames[int(family)].Folder; }

// The inverse of FamilyFolder: it tries the folder names in turn and gives back the family whose
// name is equal. The match is exact, in length and in case, so "heap" is found at position 3 and
// becomes Family(3), while "Heap", "heaps" and the caption "Mischen" find nothing. With so few
// names a plain search does well enough, and no second table has to be kept in step.
std::optional<Family> FamilyNamed(std::string_view folder) {
  // The loop counts in int because an enum class cannot be incremented; the cast back is sound as
  // f stays below kFamilyCount. The comparison is one of string_view with a C string, so it checks
  // length and content and not addresses, and the caller's text needs no closing zero. The first
  // hit ends the search, which is enough because no folder occurs twice.
  for (int f = 0; f < kFamilyCount; ++f)
    if (folder == kFamilyNames[f].Folder) return Family(f);
  // An unknown name is an ordinary outcome here, not an error. The empty optional keeps it apart
  // from the family with the value 0, whose folder is "exchange", so a caller has to test the
  // result before using it and must not fall back on a zero family.
  return std::nullopt;
}

// Gathers the catalogue indices of one family by going through the whole table. The search is
// needed because families are not stored as blocks: Smooth, for one, has row 62 and then rows 237
// to 240, so its result is 62, 237, 238, 239, 240. Each call builds a new vector that belongs to
// the caller, so code that asks often for the same family may want to keep the answer.
std::vector<int> EntriesOf(Family family) {
  // Starts empty and grows as rows match, as the number of hits is not known beforehand. Each of
  // the fifteen families in the name table has at least one row, the smallest being Separator with
  // just 257, so an empty result comes only from a family that no row uses.
  std::vector<int> entries;
  // Rows are taken by reference, so no entry is copied for the test. What is collected is the
  // stored Index and not a loop counter; the two are the same as long as each row stands at its
  // own number, and this is what lets a caller hand the result straight to CatalogueAt.
  for (const CatalogueEntry& e : kCatalogue)
    if (e.Family == family) entries.push_back(e.Index);
  // The indices are in rising order and without repeats, because the table is walked once from the
  // front and its numbers rise. Shuffle, for example, yields the 18 numbers from 258 to 275. No
  // sorting is needed here while the table keeps that order.
  return entries;
}

// Turns the promise into an English word, in contrast to the German of the item texts. The result
// is never null: where there is nothing to promise it is an empty string, so a caller can print it
// as it is or test for emptiness to leave the word out. The words are literals and need no
// freeing.
const char* StabilityWord(Stability stability) {
  // The switch has no default label on purpose of use: compilers that warn about enumerators
  // missing from a switch can then point here when Stability gains a value. A default would
  // silence that and send the new value quietly to the empty word.
  switch (stability) {
    // Promised, for example, by rows 0 to 3: entries with equal keys keep the order they had
    // before the sort.
    case Stability::Stable: return "stable";
    // The only one of these words with a blank in it, which matters to anyone who writes it into
    // output that is later split at blanks. The entries concerned carry "bedingt stabil" in their
    // German text, as row 45 does.
    case Stability::ConditionallyStable: return "conditionally stable";
    // A statement about the algorithm, and so not the same as None below: row 5 says "instabil"
    // and lands here, while a shuffle makes no statement and gets the empty word.
    case Stability::Unstable: return "unstable";
    // None is named although it only leaves the switch, so that the list of cases stays complete
    // and a missing one can be noticed. It is the value of the separator, of the shuffles, for
    // which keeping order has no meaning, and of the sorting rows 4, 48 and 176, whose texts name
    // no stability.
    case Stability::None: break;
  }
  // Reached through None, and also by a number cast to Stability that matches no enumerator.
  // Having the return after the switch and not inside it means that the function gives back a
  // valid string on each path.
  return "";
}

// The counterpart of StabilityWord for the speed class, with one difference: it has no empty
// answer, as the usual case has a word of its own. A caller that wants to mention only the unusual
// classes must compare with SpeedClass::Ordinary and cannot test for an empty string.
const char* SpeedWord(SpeedClass speed) {
  // Again without a default label, so that a compiler can report a speed class added later and not
  // handled here. Until it is handled, such a class would be called "ordinary" by the return at
  // the end.
  switch (speed) {
    // Used by rows 72, 165, 168 and 211, which all belong to the Parallel family. Their item texts
    // call them "fragil" and ask for a small number of columns, so the word warns about how they
    // behave with many columns and not only about their pace.
    case SpeedClass::Fragile: return "fragile";
    // Belongs to the two Slowsort rows, 235 and 236. Their running time grows faster than any
    // fixed power of the number of elements, so even a modest increase in size can put the end out
    // of reach.
    case SpeedClass::Superpolynomial: return "superpolynomial";
    // Belongs to rows 27, 29, 31 and 32, the Bogosort and Bozosort variants that swap first and
    // compare afterwards. The sped-up relatives beside them, such as 28 and 30, swap only where
    // that brings order and so keep the ordinary class. Factorial growth is steep: 5 elements have
    // 120 arrangements, 10 already have 3628800.
    case SpeedClass::Factorial: return "factorial";
    // The value that Row fills in when a table row names no speed class, and therefore the one
    // that most rows have. It says only that none of the three special classes applies; row 36 is
    // described as slow and is still Ordinary.
    case SpeedClass::Ordinary: break;
  }
  // Serves Ordinary and also any number that is no enumerator, so the caller gets a printable word
  // in each case.
  return "ordinary";
}
// Reads the same row as FamilyFolder, with the same demand that the value is a real Family, but
// gives the word meant for display. It is no key: FamilyNamed does not accept it, except that it
// would have to equal a folder, and none of the captions does. In UTF-8 "Einfügen" has 8 letters
// and 9 bytes, so a column width counted in bytes comes out one too wide.
const char* FamilyCaption(Family family) { return kFamilyNames[int(family)].Caption; }

// Gives one entry by its number, in constant time, as a reference into the constant table; it can
// be kept for as long as the program runs. The valid numbers are those of the rows, 0 to 275, and
// this includes 257, the separator, which is an entry but no algorithm. A caller about to run
// something has to look at the family first.
const CatalogueEntry& CatalogueAt(Word index) {
  // The range is a duty of the caller: assert stops a debug build, but with NDEBUG defined the
  // line vanishes and the access below goes ahead without a check. Numbers that come from outside,
  // such as a stored setting or typed input, need their own test before this call.
  assert(index < kCatalogueSize);
  // Position is taken for index, with no search and no comparison with the stored Index. This
  // holds because the rows are written in the order of their numbers: kCatalogue[62] is the row
  // that was built with 62.
  return kCatalogue[index];
}

// The item texts as one list, in catalogue order and with the separator line among them. Because
// nothing is left out, a position in this list is also a catalogue index: the entry chosen at
// position 258 is the one that CatalogueAt(258) describes, with no conversion between them. The
// span and its strings stay valid for the whole run.
std::span<const char* const> CatalogueItems() {
  // A static local is set up the first time control gets here and only then, so the array is
  // filled once, on first use. The language also makes other threads that arrive meanwhile wait
  // until this is done, so none of them sees a half-filled array and ItemTexts needs no lock of
  // its own. Calling ItemTexts directly on each request would lose both.
  static const char* const* texts = ItemTexts();
  // Pointer and count are joined into a span again. The count must be the size that ItemTexts used
  // for its array; both take it from kCatalogueSize, so a longer catalogue changes the two
  // together.
  return {texts, std::size_t(kCatalogueSize)};
}

}  // namespace ord
