// The built-in library's collections as a game's scripts use them: lists,
// maps, the sequence extensions, sorting and the pseudo-random generator,
// each script compiled to machine code and under the interpreter.

#include "StoredScriptText.h"

#include "orlin/library/LibraryUnits.h"

#include "orlin/analysis/ScriptText.h"
#include "orlin/codegen/CompiledPartFunctions.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptFunctions.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

// One row of the table that the first test runs. It is an aggregate filled by position, so a row
// that needs a later member must write out the ones before it: a succeeding row with classes gives
// nullptr for the failure, and a failing row with statics gives an empty text for the classes. The
// last two members default to "" and not to null because the test copies them into std::string,
// which must not be made from a null pointer.
struct LibraryCase {
    // Appears only in the trace printed beside a failed check. All rows run inside one GoogleTest
    // test, so a row can't be picked by a test filter, and two rows of the same name would be hard
    // to tell apart in a report.
    const char* name;
    // The body of a static string function; what it returns is compared.
    const char* body;
    // The returned text, or null when the call must fail with "failure".
    const char* result;
    // Searched for as a part of the captured log, so a fragment of the message is enough. A row
    // whose result is null must set this: the failing branch of the test hands the pointer to
    // std::string::find, which may not be given null. In a row with a result it is not read.
    const char* failure = nullptr;
    // Classes the body uses, declared beside it.
    const char* classes = "";
    // Static members of the class of the body ("static T name;" each). A
    // failing call leaves the values of its frames unreleased, so what a
    // failing body makes is kept there and let go after the failure.
    const char* statics = "";
};

// Every value a body returns is packed into one text, so a single comparison covers several steps.
// In the first row the new list gives "8 0" for capacity and length, eight adds leave the capacity
// at 8, and the ninth add makes it 16 with 9 elements; l[8] is the 64 just added and l[3] is 3 *
// 3, hence "8 0 8 16 9 64 9". A failing row returns a word such as "inserted", which would show up
// in the report if the call wrongly succeeded.
const LibraryCase kCases[] = {
    {"ANewListHoldsEightAndTheNinthAddDoublesIt",
     "List<int> l = new List<int>(); string before = \"${l.Capacity} ${l.Len}\";\n"
     "for (int i = 0; i < 8; i++) { l.Add(i * i); }\n"
     "string full = \"${l.Capacity}\"; l.Add(64);\n"
     "return before + \" \" + full + \" \" + \"${l.Capacity} ${l.Len} ${l[8]} ${l[3]}\";",
     "8 0 8 16 9 64 9"},
    {"InsertAtLenAppendsAndInTheMiddleShifts",
     "List<int> l = new List<int>(); l.Add(1); l.Add(3); l.Insert(1, 2); l.Insert(l.Len, 4); l.Insert(0, 0);\n"
     "string s = \"\"; for v in l { s += \"${v}\"; } return s + \" ${l.Len}\";",
     "01234 5"},
    {"InsertPastLenFails", "kept = new List<int>(); kept.Add(1); kept.Insert(2, 5); return \"inserted\";", nullptr,
     "rangecheck fail", "", "static List<int> kept;"},
    {"RemoveAtShiftsDown",
     "List<string> l = new List<string>(); l.Add(\"a\"); l.Add(\"b\"); l.Add(\"c\"); l.RemoveAt(0);\n"
     "return l[0] + l[1] + \" ${l.Len}\";",
     "bc 2"},
    {"RemoveAtPastTheEndFails",
     "kept = new List<int>(); kept.Add(1); kept.Add(2); kept.RemoveAt(2); return \"removed\";", nullptr,
     "rangecheck fail", "", "static List<int> kept;"},
    {"ListsOfTextsAndObjectsAddClearAndContain",
     "List<string> l = new List<string>(2); l.Add(\"x\"); l.Add(\"y\"); l.Add(\"z\");\n"
     "List<Cell> cells = new List<Cell>(); Cell kept = new Cell(); cells.Add(kept); cells.Add(new Cell());\n"
     "string y = \"y\"; string w = \"w\"; string s = \"${l.Contains(y)} ${l.Contains(w)} ${cells.Contains(kept)} ${l.Capacity}\";\n"
     "l.Clear(); cells.RemoveAt(0); return s + \" ${l.Len} ${cells.Len}\";",
     "true false true 4 0 1", nullptr, "class Cell { int v; }"},
    {"AListMadeFromAnArraySharesIt",
     "int[] a = [5, 6, 7]; List<int> l = new List<int>(a); l[0] = 9; return \"${a[0]} ${l.Len} ${l.ToArray().Len}\";",
     "9 3 3"},
    {"CapacityBelowLenFails", "kept = new List<int>(); kept.Add(1); kept.Add(2); kept.Capacity = 1; return \"shrunk\";", nullptr,
     "rangecheck fail", "", "static List<int> kept;"},
    {"ListsEnumerateInOrder",
     "List<int> l = new List<int>(); for (int i = 3; i > 0; i--) { l.Add(i); }\n"
     "string s = \"\"; ListEnumerator<int> e = l.GetEnumerator(); while (e.MoveNext()) { s += \"${e.Current}\"; }\n"
     "e.Reset(); e.MoveNext(); return s + \" ${e.Current}\";",
     "321 3"},
    {"ArraysSortByTheirElementType",
     "int[] a = [5, 3, 9, 1, 7, 2, 8, 6, 4, 0, 11, 10, 13, 12]; Array.Sort(a);\n"
     "string[] s = [\"pear\", \"apple\", \"fig\"]; Array.Sort(s);\n"
     "float[] f = [2.5, 0.5, 1.5]; Array.Sort(f);\n"
     "bool[] b = [true, false, true, false]; Array.Sort(b);\n"
     "bool[] c = [true, false, true, false]; Array.Sort(c, (bool x, bool y) => !x && y);\n"
     "string t = \"\"; for v in a { t += \"${v},\"; }\n"
     "return t + \" \" + s[0] + s[1] + s[2] + \" ${f[0]} ${b[0]} ${b[1]} ${c[0]} ${c[3]}\";",
     "0,1,2,3,4,5,6,7,8,9,10,11,12,13, applefigpear 0.5 true false false true"},
    // A method overridden in the same batch, called through the base.
    {"AnOverrideOfTheSameBatchIsCalledThroughItsBase",
     "Cell c = new CellFast(); Cell d = new Cell(); return \"${c.Speed()} ${d.Speed()} ${c.Twice()}\";", "5 1 10",
     nullptr,
     "class Cell { virtual int Speed() { return 1; } int Twice() { return 2 * Speed(); } }\n"
     "class CellFast : Cell { override int Speed() { return 5; } }"},
    // A walk over a local array: a body that only reads it, one that
    // replaces the variable (the walk goes on over the array it started
    // with, which the variable no longer keeps alive), one that replaces it
    // through a reference, and a walk inside a walk over the same array.
    {"AWalkOverALocalArrayReadsItsElements",
     "int[] a = [1, 2, 3, 4]; int s = 0; for v in a { s += v * a[0] + a.Len; } return \"${s}\";", "26"},
    {"AWalkGoesOnOverItsArrayWhenTheBodyReplacesTheVariable",
     "int[] a = [1, 2, 3]; int s = 0; for v in a { a = [10, 20]; s = s * 10 + v; } return \"${s} ${a.Len}\";",
     "123 2"},
    {"AWalkGoesOnOverItsArrayWhenACallReplacesTheVariable",
     "string[] a = [\"x\", \"y\"]; string s = \"\"; for v in a { Cell.Replace(ref a); s += v + a[0]; }\n"
     "return s + \" ${a.Len}\";",
     "xzyz 1", nullptr, "class Cell { static void Replace(ref string[] x) { x = [\"z\"]; } }"},
    {"AWalkInsideAWalkOverOneArray",
     "int[] a = [1, 2, 3]; int s = 0; for v in a { for w in a { s += v * w; } } return \"${s}\";", "36"},
    {"ListsSortACopyOfTheirElements",
     "List<int> l = new List<int>(); l.Add(3); l.Add(1); l.Add(2); l.Sort();\n"
     "List<int> d = new List<int>(); d.Add(3); d.Add(1); d.Add(2); d.Sort((int x, int y) => x > y);\n"
     "List<string> w = new List<string>(); w.Add(\"ccc\"); w.Add(\"a\"); w.Add(\"bb\"); w.Sort((string x) => x.Len());\n"
     "return \"${l[0]}${l[1]}${l[2]} ${l.Capacity} ${d[0]}${d[1]}${d[2]} \" + w[0] + w[1] + w[2];",
     "123 3 321 abbccc"},
    {"ListSequenceFunctions",
     "List<int> l = new List<int>(); l.Add(4); l.Add(9); l.Add(2); List<int> none = new List<int>();\n"
     "l.ForEach((int v) => Cell.Count(v)); int[] back = l.Reverse();\n"
     "return \"${l.FirstOrDefault()} ${none.FirstOrDefault()} ${l.Min()} ${l.Max()} \" +\n"
     "       \"${Cell.total} ${back[0]}${back[1]}${back[2]} ${l.ToList().Len}\";",
     "4 0 2 9 15 294 3", nullptr, "class Cell { static int total; static void Count(int v) { total += v; } }"},
    {"ListsFilterAndProjectInOrder",
     "List<int> l = new List<int>(); l.Add(4); l.Add(9); l.Add(2); List<int> big = l.Where((int v) => v > 3);\n"
     "List<string> texts = l.Select((int v) => \"<${v}>\"); List<int> empty = new List<int>(); List<int> none = empty.Where((int v) => true);\n"
     "return \"${big.Len} ${big[0]}${big[1]} \" + texts[0] + texts[1] + texts[2] + \" ${none.Len} ${l.Len}\";",
     "2 49 <4><9><2> 0 3"},
    {"OfTypeKeepsTheElementsOfThatClass",
     "List<Animal> l = new List<Animal>(); l.Add(new Cat(1)); l.Add(new Animal()); l.Add(null); l.Add(new Cat(3));\n"
     "List<Cat> cats = l.OfType<Cat>(); List<Animal> all = l.OfType<Animal>();\n"
     "return \"${cats.Len} ${cats[0].n}${cats[1].n} ${all.Len}\";",
     "2 13 3", nullptr, "class Animal { } class Cat : Animal { int n; Cat(int n) { this.n = n; } }"},
    {"CastConvertsNumbersToTheOtherKind",
     "List<int> l = new List<int>(); l.Add(7); l.Add(-2); List<double> d = l.Cast<double>(); List<int> same = l.Cast<int>();\n"
     "List<float> f = new List<float>(); f.Add(2.75); f.Add(-1.5); List<int> cut = f.Cast<int>();\n"
     "List<long> big = new List<long>(); big.Add(4294967301L); List<int> low = big.Cast<int>(); List<long> wide = low.Cast<long>();\n"
     "return \"${d.Len} ${d[0] / 2.0d} ${d[1]} ${same[1]} ${cut[0]} ${cut[1]} ${low[0]} ${wide[0]}\";",
     "2 3.5 -2 -2 2 -1 5 5"},
    {"CastToStringGivesEachElementsText",
     "List<int> l = new List<int>(); l.Add(7); l.Add(-2); List<string> s = l.Cast<string>(); List<string> again = s.Cast<string>();\n"
     "List<Cell> c = new List<Cell>(); c.Add(new Cell()); List<string> named = c.Cast<string>();\n"
     "return s[0] + \",\" + s[1] + \" \" + again[1] + \" \" + named[0];",
     "7,-2 -2 cell", nullptr, "class Cell { string ToString() { return \"cell\"; } }"},
    {"CastOfObjectsIsNullForAnotherClass",
     "List<Animal> l = new List<Animal>(); l.Add(new Cat(1)); l.Add(new Animal()); List<Cat> cats = l.Cast<Cat>();\n"
     "List<Animal> back = cats.Cast<Animal>();\n"
     "return \"${cats.Len} ${cats[0].n} ${cats[1] == null} ${back[0] == l[0]}\";",
     "2 1 true true", nullptr, "class Animal { } class Cat : Animal { int n; Cat(int n) { this.n = n; } }"},
    {"GenericCodeConvertsToItsTypeParameter",
     "return \"${Cell.Conv<int, double>(3) / 2.0d} ${Cell.As<double, int>(-2.5d)} \" + Cell.As<bool, string>(true);",
     "1.5 -2 true", nullptr,
     "class Cell { static T2 Conv<T, T2>(T v) { return T2(v); } static T2 As<T, T2>(T v) { return v as T2; } }"},
    {"AGeneratorYieldsInOrder",
     "string s = \"\"; for v in Cell.Squares(4) { s += \"${v},\"; }\n"
     "Enumerator<int> e = Cell.Squares(2).GetEnumerator(); e.MoveNext(); e.MoveNext(); bool more = e.MoveNext();\n"
     "return s + \" ${e.Current} ${more}\";",
     "0,1,4,9, 1 false", nullptr,
     "class Cell { static Enumerable<int> Squares(int n) { for (int i = 0; i < n; i++) { yield return i * i; } } }"},
    {"AGeneratorWalksASequenceItHolds",
     "List<int> l = new List<int>(); l.Add(3); l.Add(5); int[] a = [7, 8];\n"
     "string s = \"\"; for t in Cell.Marked(l, a) { s += t; } return s;",
     "<3><5>[7][8]", nullptr,
     "class Cell { static Enumerable<string> Marked(List<int> l, int[] a) {\n"
     "  for v in l { yield return \"<${v}>\"; } for w in a { yield return \"[${w}]\"; } } }"},
    {"AGeneratorCountsThroughARange",
     "string s = \"\"; for v in Cell.Steps(2, 4) { s += v; } return s;",
     "2,3,4,|2,3,|0,2,|", nullptr,
     "class Cell { static Enumerable<string> Steps(int a, int b) {\n"
     "  for i in a...b { yield return \"${i},\"; } yield return \"|\"; for j in a..<b { yield return \"${j},\"; }\n"
     "  yield return \"|\"; for k in 0..<b { if (k % 2 == 1) { continue; } yield return \"${k},\"; if (k >= 2) { break; } }\n"
     "  yield return \"|\"; } }"},
    {"ATestDecidedFromTheTypesBindsItsVariable",
     "Cat c = new Cat(4); Animal a = c; string s = \"\";\n"
     "if (c is Cat same) { s += \"${same.n}\"; } if (c is Animal up) { s += \" ${up == a}\"; }\n"
     "Cat none = null; if (none is Cat still) { s += \" ${still == null}\"; } return s;",
     "4 true true", nullptr, "class Animal { } class Cat : Animal { int n; Cat(int n) { this.n = n; } }"},
    {"ListsSumAndAverageInDoubles",
     "List<int> l = new List<int>(); l.Add(1); l.Add(2); l.Add(4); List<float> f = new List<float>(); f.Add(0.5); f.Add(2);\n"
     "return \"${l.Sum()} ${l.Average() > 2.33d && l.Average() < 2.34d} ${f.Sum()} ${f.Average()}\";",
     "7 true 2.5 1.25"},
    {"TheAverageOfNoElementsIsNotANumber",
     "List<int> l = new List<int>(); double a = l.Average(); List<float> f = new List<float>();\n"
     "return \"${a == a} ${a != a} ${f.Average() != f.Average()} ${l.Sum()}\";",
     "false true true 0"},
    {"ArraysSumAndAverageInDoubles",
     "int[] a = [1, 2, 4]; float[] f = [0.5, 2]; double[] d = [];\n"
     "return \"${a.Sum()} ${a.Average() > 2.33d && a.Average() < 2.34d} ${f.Sum()} ${f.Average()} ${d.Sum()}\";",
     "7 true 2.5 1.25 0"},
    {"TheAverageOfAnEmptyArrayIsNotANumber",
     "int[] a = new int[](0); double m = a.Average(); Cell c = new Cell(); c.l = [3.0d, 5.0d];\n"
     "return \"${m == m} ${m != m} ${a.Sum()} ${c.l.Average()} ${c.Twice()}\";",
     "false true 0 4 16", nullptr, "class Cell { double[] l; double Twice() { return l.Sum() * 2.0d; } }"},
    {"TheSumOfANullArrayFails", "int[] a = null; return \"${a.Sum()}\";", nullptr, "nullcheck fail"},
    {"ToMapKeysEachElementBySelector",
     "List<string> l = new List<string>(); l.Add(\"pear\"); l.Add(\"fig\");\n"
     "Map<int, string> m = l.ToMap((string s) => s.Len()); return m[4] + m[3] + \"${m.Len}\";",
     "pearfig2"},
    {"ToMapWithADoubledKeyFails",
     "kept = new List<string>(); kept.Add(\"ab\"); kept.Add(\"cd\"); pick = (string s) => s.Len();\n"
     "Map<int, string> m = kept.ToMap(pick); return \"mapped\";",
     nullptr, "rangecheck fail", "", "static List<string> kept; static Func<string, int> pick;"},
    {"ListAndMapElementsChangeInPlace",
     "List<int> l = new List<int>(); l.Add(1); l.Add(2); l[0] += 5; l[1]++; Cell.Twice(ref l[1]);\n"
     "List<string> w = new List<string>(); w.Add(\"ab\"); w[0] += \"cd\"; w[0] = w[0] + \"e\";\n"
     "Map<string, int> m = new Map<string, int>(); string a = \"a\"; m[a] += 2; m[a] += 3; m[\"b\"]++;\n"
     "Map<int, string> t = new Map<int, string>(); t[1] += \"x\"; t[1] += \"y\";\n"
     "return \"${l[0]} ${l[1]} \" + w[0] + \" ${m[a]} ${m[\"b\"]} ${m.Len} \" + t[1];",
     "6 6 abcde 5 1 2 xy", nullptr, "class Cell { static void Twice(ref int v) { v *= 2; } }"},
    // The engine's value structs held in lists and maps: a map's entry lays
    // its value right after the int key, at an address no wider than four.
    {"EngineValuesChangeThroughTheirPlaceInListsAndMaps",
     "path a = path(\"one/a\"); path b = path(\"two\\\\b\"); List<path> l = new List<path>(); l.Add(a); l.Add(a);\n"
     "Cell.PutP(ref l[0], b); Map<int, path> m = new Map<int, path>(); m[1] = a; Cell.PutP(ref m[1], b); Cell.PutP(ref m[2], a);\n"
     "sprite s; sprite.SetPath(s, \"pic.png\"); List<sprite> ls = new List<sprite>(); sprite e; ls.Add(e); Cell.PutS(ref ls[0], s);\n"
     "Map<int, sprite> ms = new Map<int, sprite>(); Cell.PutS(ref ms[4], s); sprite.SetPath(ms[4], \"other.png\");\n"
     "text t; Map<int, text> mt = new Map<int, text>(); Cell.PutT(ref mt[3], t); List<text> lt = new List<text>(); lt.Add(mt[3]);\n"
     "return l[0].ToString() + \",\" + l[1].ToString() + \",\" + m[1].ToString() + \",\" + m[2].ToString() + \",\" +\n"
     "       sprite.GetPath(ls[0]) + \",\" + sprite.GetPath(ms[4]) + \",\" + mt[3].ToString() + \" ${lt.Len} ${ms.ContainsKey(4)}\";",
     "two/b,one/a,two/b,one/a,pic.png,other.png,{text='',sound='',language=-1} 1 true", nullptr,
     "class Cell { static void PutP(ref path v, path o) { v = o; } static void PutS(ref sprite v, sprite o) { v = o; }\n"
     "  static void PutT(ref text v, text o) { v = o; } }"},
    {"DatesKeptInAMapAreReadAndWrittenThroughTheirPlace",
     "DateTime a = DateTime(2024, 2, 28); Map<int, DateTime> m = new Map<int, DateTime>(); m[1] = a;\n"
     "Cell.Put(ref m[2], DateTime.AddDays(a, 1));\n"
     "return DateTime.ToString(m[1], \"%Y-%m-%d\") + \" \" + DateTime.ToString(m[2], \"%Y-%m-%d\") + \" ${m[2].Day} ${DateTime.Diff(m[2], m[1])}\";",
     "2024-02-28 2024-02-29 29 86400", nullptr, "class Cell { static void Put(ref DateTime v, DateTime o) { v = o; } }"},
    // Elements that do not compare still make lists and maps; only Contains
    // and ContainsValue need ==.
    {"ListsAndMapsHoldElementsWithoutEquality",
     "List<rect> r = new List<rect>(); r.Add(rect(1, 2, 3, 4)); r[0].w += 5; Map<string, rect> m = new Map<string, rect>();\n"
     "m[\"a\"] = r[0]; m[\"a\"].h++; List<int> n = new List<int>(); n.Add(3);\n"
     "return \"${r[0].w} ${m[\"a\"].h} ${r.Len} ${n.Contains(3)} ${n.Contains(4)}\";",
     "8 5 1 true false"},
    {"ARefindexPastTheListsArrayFails",
     "kept = new List<int>(); kept.Add(1); kept[8] += 1; return \"changed\";", nullptr,
     "rangecheck fail", "", "static List<int> kept;"},
    {"ArraysSearchAndReverse",
     "int[] a = [3, 4, 5]; int[] r = Array.Reverse(a); string[] s = [\"x\", \"y\"];\n"
     "return \"${Array.IndexOf(a, 4)} ${Array.IndexOf(a, 6)} ${r[0]}${r[2]} ${Array.IndexOf(s, \"y\")}\";",
     "1 -1 53 1"},
    {"OneSeedOneSequenceAndTheDefaultSeed",
     "Random a = new Random(); Random b = new Random(239846235); Random c = new Random(42); Random d = new Random(42);\n"
     "Random low = new Random(-2147483647 - 1);\n"
     "return \"${a.Next()} ${b.Next()} ${c.Next()} ${c.Next()} ${d.Next()} ${d.Next()} ${low.Next()}\";",
     "865862996 865862996 1434747710 302596119 1434747710 302596119 1559595546"},
    {"EnumValuesPrintAsNumbers", "Ease e = Ease.SineInOut; Ease b = Ease.BackIn; return \"${e} \" + b.ToString();", "32 0"},
    {"MapAddFindsAndTheIndexerReplaces",
     "Map<string, int> m = new Map<string, int>(); m.Add(\"one\", 1); m.Add(\"two\", 2); m[\"one\"] = 11;\n"
     "string one = \"one\"; string two = \"two\"; string three = \"three\";\n"
     "return \"${m[one]} ${m[two]} ${m[three]} ${m.Len} ${m.ContainsKey(two)}\";",
     "11 2 0 2 true"},
    {"WordsSplitFromATextAreCountedByTheirText",
     "string text = \"\"; for (int i = 0; i < 40; i++) { text += \"w${(i * 7) % 5} \"; }\n"
     "text += \"a-word-longer-than-sixteen a-word-longer-than-sixteeN  a-word-longer-than-sixteen\";\n"
     "string[] words = text.Split(\" \"); Map<string, int> counts = new Map<string, int>();\n"
     "for w in words { if (w.Len() > 0) { counts[w] = counts.GetValueOrDefault(w) + 1; } }\n"
     "string w0 = \"w0\"; string w3 = \"w3\"; string w5 = \"w5\"; string long = \"a-word-longer-than-sixteen\";\n"
     "string same = words[0]; string x = \"x\"; x += \",\"; x += \"${-12}\"; x += \"\"; x += \"yz\";\n"
     "return \"${words.Len} ${counts.Len} ${counts[w0]} ${counts[w3]} ${counts[w5]} ${counts[long]} \"\n"
     "    + \"${same == words[0]} ${words[0] == words[1]} ${words[42] == \"\"} \" + x;",
     "44 7 8 8 0 2 true false true x,-12yz"},
    {"AnElementReadAndWrittenInOneStatementIsTestedOnce",
     "float[] a = [1.0, 2.0, 3.0]; int[] b = [4, 5, 6];\n"
     "for (int i = 0; i < 3; i++) { a[i] = a[i] * 2.0 + a[i]; b[i] = b[i] + b[i] * b[i]; }\n"
     "return \"${a[0]} ${a[2]} ${b[0]} ${b[2]}\";",
     "3 9 20 42"},
    {"AnElementOutsideReadAndWrittenFailsAtTheFirstTest",
     "kept = new int[](3); int i = 3; kept[i] = kept[i] + 1; return \"stored\";", nullptr, "rangecheck fail", "",
     "static int[] kept;"},
    {"MapAddOfAPresentKeyFails", "kept = new Map<int, int>(); kept.Add(4, 1); kept.Add(4, 2); return \"added twice\";", nullptr,
     "rangecheck fail", "", "static Map<int, int> kept;"},
    {"AnEmptyMapsFirstInsertionMakesThreeBuckets",
     "Map<int, int> m = new Map<int, int>(); string before = \"${m.buckets == null}\"; m[7] = 1;\n"
     "return before + \" ${m.buckets.Len} ${HashHelpers.GetPrime(0)} ${HashHelpers.GetPrime(7199370)}\";",
     "true 3 3 7199371"},
    {"MapLenCountsLiveEntriesAfterRemoval",
     "Map<string, int> m = new Map<string, int>(); m[\"a\"] = 1; m[\"b\"] = 2; m[\"c\"] = 3;\n"
     "bool removed = m.Remove(\"b\"); bool again = m.Remove(\"b\"); string s = \"${removed} ${again} ${m.Len}\";\n"
     "m[\"d\"] = 4; string d = \"d\"; string b = \"b\"; return s + \" ${m.Len} ${m.count} ${m[d]} ${m[b]}\";",
     "true false 2 3 3 4 0"},
    {"MapsGrowAndKeepEveryKey",
     "Map<int, int> m = new Map<int, int>(); for (int i = 0; i < 500; i++) { m[i * 7] = i; }\n"
     "int found = 0; for (int i = 0; i < 500; i++) { if (m[i * 7] == i) { found++; } }\n"
     "int v = 0; bool got = m.TryGetValue(21, ref v); bool missing = m.TryGetValue(22, ref v);\n"
     "return \"${found} ${m.Len} ${got} ${missing} ${v} ${m.ContainsValue(499)}\";",
     "500 500 true false 0 true"},
    {"MapsEnumerateLiveEntriesAndClear",
     "Map<string, int> m = new Map<string, int>(); m[\"a\"] = 1; m[\"b\"] = 2; m[\"c\"] = 3; m.Remove(\"a\");\n"
     "int sum = 0; string keys = \"\"; for e in m { sum += e.Value; keys += e.Key; }\n"
     "m.Clear(); string b = \"b\"; return \"${sum} ${keys.Len()} ${m.Len} ${m[b]}\";",
     "5 2 0 0"},
    // A text copied into a list, a map, an object, a struct member and an
    // array, and read back, is the same text; a change to any copy leaves
    // the others as they were.
    {"TextsKeptInCollectionsChangeOnlyTheirOwnCopy",
     "string a = \"v\"; List<string> l = new List<string>(); l.Add(a); string fromList = l[0]; fromList += \"l\";\n"
     "Map<string, string> m = new Map<string, string>(); m[\"k\"] = a; string fromMap = m[\"k\"]; fromMap += \"m\";\n"
     "Cell c = new Cell(); c.name = a; c.name += \"c\"; Spot p; p.name = a; Spot q = p; q.name += \"s\";\n"
     "string[] arr = [a, a]; arr[1] += \"r\";\n"
     "return a + l[0] + fromList + m[\"k\"] + fromMap + c.name + p.name + q.name + arr[0] + arr[1];",
     "vvvlvvmvcvvsvvr", nullptr, "class Cell { string name; } struct Spot { string name; int n; }"},
    {"MapsOfObjectsHashByIdentity",
     "Map<Cell, string> m = new Map<Cell, string>(); Cell a = new Cell(); Cell b = new Cell(); m[a] = \"a\"; m[b] = \"b\";\n"
     "return m[a] + m[b] + \"${m.Len}\";",
     "ab2", nullptr, "class Cell { int v; }"},
    // Texts read, slice and store by index; a store changes only the
    // variable's own copy of a shared text.
    {"TextsIndexSliceAndStoreByIndex",
     "string s = \"abcdef\"; char c = s[1]; int code = s[1]; string shared = s; s[1] = 'X';\n"
     "string t = \"abcdef\"; t[1...3] = \"X\"; string u = \"abcdef\"; u[2..<-1] = \"X\";\n"
     "return \"${code} ${c} \" + shared[1..<4] + shared[1...3] + shared[-2...] + \" \" + s + \" \" + shared + \" \" + t + u;",
     "98 b bcdbcdef aXcdef abcdef aXefabXf"},
    {"AStoreIntoAMemberOrAnElementChangesThatText",
     "Cell c = new Cell(); c.name = \"abc\"; string kept = c.name; c.name[0] = 'Z'; string[] a = [kept, kept]; a[1][2] = 'Y';\n"
     "return c.name + \" \" + kept + \" \" + a[0] + a[1];",
     "Zbc abc abcabY", nullptr, "class Cell { string name; }"},
    {"AnIndexPastTheEndOfATextFails", "string s = \"abc\"; char c = s[3]; return \"read\";", nullptr, "rangecheck fail"},
    {"AStorePastTheEndOfATextFails", "string s = \"abc\"; s[-1] = 'x'; return s;", nullptr, "rangecheck fail"},
    {"IndexOfSearchesFromAnOffset",
     "string s = \"hello world\"; string e = \"\";\n"
     "return \"${s.IndexOf(\"o\", 5)} ${s.IndexOf(\"o\", 8)} ${s.IndexOf(\"o\", 20)} ${s.IndexOf(\"o\", -1)} \" +\n"
     "       \"${\"abc\".IndexOf(e, 3)} ${\"abc\".IndexOf(e, 4)} ${\"abc\".IndexOf(e)} ${\"hello world\".IndexOf(\"o\", 5)}\";",
     "7 -1 -1 -1 3 -1 0 7"},
    // A coroutine of the library's classes: resumed by hand, and walked
    // through the enumerator its Enumerable base gives.
    {"ACoroutineResumesToEachYield",
     "Coroutine<int> c = Cell.Two(); bool first = c.Resume(); int one = c.Current; bool second = c.Resume();\n"
     "string s = \"${first} ${one} ${second} ${c.Current} ${c.Resume()}\";\n"
     "for v in Cell.Two() { s += \" ${v}\"; } Enumerable<int> e = Cell.Two(); Enumerator<int> walk = e.GetEnumerator();\n"
     "walk.MoveNext(); return s + \" ${walk.Current}\";",
     "true 1 true 2 false 1 2 1", nullptr,
     "class Cell { static Coroutine<int> Two() { yield return 1; yield return 2; } }"},
    {"WideTextsAsMembersStaticsAndElements",
     "Cell c = new Cell(); c.w = wstring(\"ab\"); Spot p; p.w = wstring(\"cd\"); Spot q = p; q.w += \"!\"; kept = wstring(\"ef\");\n"
     "wstring[] a = [wstring(\"gh\"), c.w]; a[1] += \"?\"; wstring copy = kept; copy += \"+\";\n"
     "string s = c.w.ToString() + p.w.ToString() + q.w.ToString() + kept.ToString() + a[0].ToString() + a[1].ToString();\n"
     "kept = wstring(); return s + copy.ToString() + \" ${a.Len}\";",
     "abcdcd!efghab?ef+ 2", nullptr, "class Cell { wstring w; } struct Spot { wstring w; int n; }",
     "static wstring kept;"},
    {"ATextsAddressReadsBackAsTheText",
     "string s = \"abc\"; IntPtr p = s.IntPtr; string back = string(p); s[0] = 'x';\n"
     "return back + \" ${back == s} \" + string(\"def\".IntPtr) + \" \" + s;",
     "abc false def xbc"},
    {"MembersAreReachedOnALiteral",
     "return \"abc\".Substring(1, 2) + \" \" + \"abc\".Sha1 + \" ${\"a,b\".Split(\",\").Len} ${\"abc\".Len()} \" + \"ab\".Uppercased;",
     "bc a9993e364706816aba3e25717850c26c9cd0d89d 2 3 AB"},
    // Boxes tested and read back: a test's bool result is a value of its
    // own, which later calls take.
    {"BoxesAreTestedAndReadBack",
     "object o = 5 as object; object p = new Cell(); object d = 2.5d as object; object b = true as object;\n"
     "bool isInt = o is int; bool flag = b as bool; string s = \"${o is int} ${p is int} ${isInt} ${flag} ${d as double}\";\n"
     "if (o is int n) { s += \" ${n}\"; } if (d is int m) { s += \" ${m}\"; } return s + \" ${p is Cell}\";",
     "true false true true 2.5 5 true", nullptr, "class Cell { }"},
    {"AnUnboxOfAnotherKindFails", "object o = 5 as object; double d = o as double; return \"read\";", nullptr,
     "nullcheck fail"},
    // A method where a Func is expected: a closure over its object, one
    // class for every use of the method.
    {"AMethodIsAFuncValueWhereOneIsExpected",
     "Cell b = new Cell(); Func<int, int> g = b.Twice; Func<int, int> h = b.Twice; b.k = 3;\n"
     "return \"${Cell.Use(b.Twice)} ${g(3)} ${h(1)} ${b.Run()}\";",
     "12 9 3 15", nullptr,
     "class Cell { int k = 2; int Twice(int v) { return v * k; } int Run() { Func<int, int> g = Twice; return g(5); }\n"
     "  static int Use(Func<int, int> f) { return f(4); } }"},
    // Function values kept in members and statics are called through them;
    // a generator's literal reaches the locals its state machine holds.
    {"FunctionValuesInMembersAreCalledThroughThem",
     "Cell b = new Cell(); Cell.g = (int x) => x * 3; int sum = b.R() + Cell.g(2) + b.f(1); string s = \"${sum}\";\n"
     "for v in Cell.Steps(5) { s += \" ${v}\"; } Cell.g = null; return s;",
     "11 0 7", nullptr,
     "class Cell { Func<int, int> f; static Func<int, int> g; int R() { f = (int x) => x + 1; return f(2); }\n"
     "  static int Apply(Func<int, int> f, int v) { return f(v); }\n"
     "  static Enumerable<int> Steps(int n) { int a = 2; yield return 0; yield return Apply([a, n] (int x) => x + a + n, 0); } }"},
    // Extensions of a value's class and of a script class: their members
    // are called on values, literals and objects.
    {"ExtensionsOfValuesAndClassesAreCalledOnThem",
     "string s = \"ab\"; Cell b = new Cell(); int[] a = [1, 2, 3];\n"
     "return s.ShoutCell() + \"x\".ShoutCell() + \" ${b.More()} ${a.TotalCell()} ${(4).HalfCell()} \" + s;",
     "ab!x! 3 6 2 ab", nullptr,
     "class Cell { int n = 1; } extension Cell { int More() { return n + 2; } }\n"
     "extension string { string ShoutCell() { return this + \"!\"; } } extension int { int HalfCell() { return this / 2; } }\n"
     "extension Array { int TotalCell<T>() { int t = 0; for v in this { t += v; } return t; } }"},
    // An array literal of a struct declared beside it: each element has
    // the struct's bytes of its own.
    {"AnArrayLiteralOfStructsHoldsEachElement",
     "CellPt[] ps = [CellPt(), CellPt(), CellPt()]; ps[1].x = 4; ps[2].y = 7; CellPt q = ps[2];\n"
     "return \"${ps.Len} ${ps[0].x} ${ps[1].x} ${ps[2].y} ${q.y} ${ps[1].y}\";",
     "3 0 4 7 7 0", nullptr, "struct CellPt { int x; int y; }"},
    // A walk over an array of structs: each pass's variable is a copy of
    // its element, texts included.
    {"AWalkOverAnArrayOfStructsCopiesEachElement",
     "CellSpot[] ps = [CellSpot(), CellSpot(), CellSpot()]; ps[0].n = 3; ps[1].n = 4; ps[1].name = \"b\"; ps[2].name = \"c\";\n"
     "int s = 0; string names = \"\"; for p in ps { if (p.n == 0) { continue; } s += p.n; names += p.name + \".\"; }\n"
     "for round in 0..<2 { for p in ps { if (p.name == \"c\") { break; } s += 10; } } CellSpot[] none = []; for p in none { s = -1; }\n"
     "return \"${s} \" + names + ps[1].name;",
     "47 .b.b", nullptr, "struct CellSpot { string name; int n; }"},
    {"AStaticConstructorRunsInAClassWithoutStatics",
     "return \"${Cell.Get()} ${CellTally.hits}\";", "5 1", nullptr,
     "class CellTally { static int hits; } class Cell { static { CellTally.hits += 1; } static int Get() { return 5; } }"},
};

// Has no members of its own: what it prepares and puts back is state shared by the whole process,
// namely the loaded script library, the log level, the functions of the action parts and the
// choice between compiling and interpreting. Both tests change that last choice, so cleaning up
// belongs here and not at the end of a test body, which an ASSERT may leave early.
class LibraryCollectionsTest : public ::testing::Test {
protected:
    // GoogleTest calls this before each test of the fixture, so the library load is requested once
    // per test and not once per process.
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no script is compiled
        // against a library that did not load. TearDown still runs.
        ASSERT_TRUE(LoadScriptLibrary());
        // The tests learn what a script did from the log, both the line printed with Debug.Print
        // and the failure message. At a level that dropped those lines, Printed would give "-" for
        // rows that succeeded and the search for the failure text would find nothing.
        SetLogLevel(2);
    }
    // Runs after a body that stopped at an ASSERT as well, which is when the two calls matter
    // most: the test bodies release their functions at the end of a pass, and an early return
    // skips that.
    void TearDown() override {
        ReleaseActionPartFunctions();
        // Both tests finish with the interpreted pass, so without this the setting of 1 would stay
        // on for whatever test runs next in the process.
        SetScriptInterpretation(0);
    }
};

// Builds one stored script for a batch. The defaults, part -1 and command 0, are used for
// containers that only declare classes; a container whose statements are to be called gets a part
// id, and that id is the key under which its function is later looked up in ActionPartFunctions().
TStoredScript Container(int32_t id, std::string code, int32_t partId = -1, int32_t command = 0) {
    TStoredScript script;
    script.containerId = id;
    script.code = std::move(code);
    script.partId = partId;
    script.partCommand = command;
    return script;
}

// The text after "result=" on the log line the part printed; "-" for none.
std::string Printed(const std::string& log) {
    // Takes the first match in the log. This is enough because each pass makes its own LogCapture
    // and its part prints a single such line.
    const size_t at = log.find("result=");
    // The dash stands apart from an empty text, which is what a script that printed an empty
    // result would give. No row expects "-" as its result, so a dash in a report means that the
    // print was not reached.
    if (at == std::string::npos) return "-";
    const size_t end = log.find('\n', at);
    // Seven is the length of "result=". For the log "result=bc 2" followed by a line break, at is
    // 0 and end is 11, so 11 - 0 - 7 = 4 characters are taken, "bc 2". Without a line break the
    // rest of the log is taken. A result that held a line break itself would be cut there, so rows
    // keep their results on one line.
    return log.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
}

// Statements setting each static the case declares to null (the script
// statics live in the code's own memory, which the leak checker does not
// search). A wide text has no null: the test gives its text back itself.
std::string ReleaseStatics(const std::string& probe, const std::string& statics) {
    // Collects one assignment per declared static. It starts empty so that the last line can tell
    // whether anything was added.
    std::string statements;
    // Goes from semicolon to semicolon, each one closing a declaration. Empty statics have none,
    // so the loop body does not run. The scan knows no other syntax: a declaration must be written
    // as "static T name;" with a space before the name and no initial value, or the text picked
    // out below would not be the name.
    for (size_t end = statics.find(';'); end != std::string::npos; end = statics.find(';', end + 1)) {
        // The name is what lies between the last space and the semicolon. In "static List<int>
        // kept;" the semicolon is at 21 and the last space at 16, so begin is 17 and the four
        // characters "kept" are taken. Searching backwards also copes with a type that holds a
        // space, as in "static Func<string, int> pick;", where the name is still "pick".
        const size_t begin = statics.rfind(' ', end) + 1;
        // Looks back from the name to the nearest "static", which is the start of the same
        // declaration even when others come before it, and compares 14 characters, the length of
        // "static wstring". The row with such a static therefore assigns an empty wstring() to it
        // at the end of its own body.
        if (statics.compare(statics.rfind("static", begin), 14, "static wstring") == 0) continue;
        // The name is qualified by the class because these statements run in a part of their own,
        // outside the class that declares the static. For the third row of the first pass this
        // adds "Probe3.kept = null; ".
        statements += probe + "." + statics.substr(begin, end - begin) + " = null; ";
    }
    // Rows with nothing to release still get a harmless statement, so the container is not without
    // code. The test looks up and calls a function for it in every row and does not treat these
    // rows differently.
    return statements.empty() ? "int none = 0;" : statements;
}

// Runs every row twice, compiled and then interpreted, and expects the same text or the same
// failure from both. A failed EXPECT lets the next row run; a failed ASSERT ends the whole test,
// leaving the remaining rows and perhaps the interpreted pass untried.
TEST_F(LibraryCollectionsTest, ScriptsUseTheLibrarysCollections) {
    // Declared outside both loops so that it keeps counting through the second pass. Class names,
    // container ids and part ids are all derived from it, so restarting it for the interpreted
    // pass would repeat those of the compiled one.
    int32_t serial = 0;
    for (int32_t interpreted : {0, 1}) {
        // Set before any of the pass's scripts are handed to CompileGameScripts, so a batch is
        // both built and called under the same setting.
        SetScriptInterpretation(interpreted);
        for (const LibraryCase& c : kCases) {
            // Adds the row and the mode to the message of any check that fails in this iteration.
            // The checks are shared by all rows, so their source position alone would not tell
            // which script went wrong.
            SCOPED_TRACE(std::string(c.name) + (interpreted ? " interpreted" : " compiled"));
            // Raised before its first use, so the first row gets 1, its class is Probe1 and its
            // parts are 9502 and 9503.
            ++serial;
            // Every batch stays loaded: each gets names of its own.
            std::string classes = c.classes;
            // Puts the number right after each "Cell", also inside longer names: with serial 12,
            // CellFast becomes Cell12Fast and ShoutCell becomes ShoutCell12. The search goes on
            // one character further, past the match just handled, and the inserted digits can't
            // form a new one, so the loop ends. The match is case-sensitive and looks inside
            // string literals too, which is why the row that prints a class's text can use "cell"
            // in lower case.
            for (size_t at = classes.find("Cell"); at != std::string::npos; at = classes.find("Cell", at + 1))
                classes.insert(at + 4, std::to_string(serial));
            std::string body = c.body;
            // The same renumbering as for the classes, so that uses in the body keep matching the
            // declarations. The row's statics are put into the unit as they are written, so a
            // static can't have a Cell class as its type: its name would lack the number.
            for (size_t at = body.find("Cell"); at != std::string::npos; at = body.find("Cell", at + 1))
                body.insert(at + 4, std::to_string(serial));
            const std::string probe = "Probe" + std::to_string(serial);
            // The classes come first, then a class holding the statics and the body as its Run
            // method. Because the statics are members of that class, a body can say plain "kept".
            // Literals of a row are joined without separators by C++, so the line breaks inside
            // the script are the ones written in the table.
            const std::string unit =
                StoredScriptText(classes + "\nclass " + probe + " { " + c.statics + "\nstatic string Run() {\n" + body + "\n} }", false);
            // Run is called first and the print comes after it, so a failing call leaves no
            // "result=" line behind. The failing branch below relies on that order. The second
            // argument is true here and for the other loose statements, and false for the unit of
            // class declarations.
            const std::string part = StoredScriptText("string r = " + probe + ".Run(); Debug.Print(\"result=\" + r);", true);
            // The release is a part of its own and not a last statement of the part above, because
            // a failing Run ends that part before anything after the call is reached.
            const std::string drop = StoredScriptText(ReleaseStatics(probe, c.statics), true);
            ASSERT_FALSE(unit.empty());
            ASSERT_FALSE(part.empty());
            // Made anew for each row and before compiling, so the text holds messages from this
            // row's compilation as well as from its run, and no "result=" line of an earlier row
            // can be mistaken for this one's.
            LogCapture log;
            // Steps by two because a row uses two part ids, one for the call and the next one for
            // the release. Row 3 has 9506 and 9507, row 4 starts at 9508.
            const int32_t partId = 9500 + 2 * serial;
            // All three scripts go in as one batch, since the two parts name the class that the
            // first container declares. Container ids step by three: serial 3 uses 9, 10 and 11,
            // and serial 4 begins at 12, so ids do not overlap between rows.
            CompileGameScripts({Container(3 * serial, unit), Container(3 * serial + 1, part, partId, 172),
                                Container(3 * serial + 2, drop, partId + 1, 172)},
                               "");
            // A script that did not compile shows up here as a missing entry. Both lookups are
            // checked before either function is called, with the log in the message to show what
            // the compilation reported.
            const auto found = ActionPartFunctions().find(partId);
            const auto dropped = ActionPartFunctions().find(partId + 1);
            ASSERT_NE(found, ActionPartFunctions().end()) << log.Text();
            ASSERT_NE(dropped, ActionPartFunctions().end()) << log.Text();
            int64_t ignored = 0;
            // Only remembered at this point and judged further down, because a false result is
            // what the failing rows want and the statics have to be released in either case.
            const bool ran = found->second->Call(ignored);
            // Called whether or not the row succeeded, and before the results are checked. For a
            // failing row this is what lets go of the list, map or array that its body kept in a
            // static.
            EXPECT_TRUE(dropped->second->Call(ignored));
            ReleaseStaticScriptTexts(probe);
            // A non-null result marks a row that must succeed. The choice depends on the pointer
            // and not on the text, so a row could also expect an empty result by giving "".
            if (c.result) {
                EXPECT_TRUE(ran) << log.Text();
                // Compares contents, as the left side is a std::string.
                EXPECT_EQ(Printed(log.Text()), c.result) << log.Text();
            } else {
                EXPECT_FALSE(ran);
                // A dash proves that the part stopped inside Run. If kept.Insert(2, 5) on a list
                // of one element went through, the part would print "result=inserted" and this
                // check would show that word.
                EXPECT_EQ(Printed(log.Text()), "-");
                // Makes sure that the call failed for the expected reason: a null error in a row
                // that waits for "rangecheck fail" also returns false and prints nothing, and only
                // this search tells them apart.
                EXPECT_NE(log.Text().find(c.failure), std::string::npos) << log.Text();
            }
            // Comes last because the release part called above is itself one of these functions,
            // and both iterators point into the same collection. Neither is used after this.
            ReleaseActionPartFunctions();
        }
    }
}

// Compiled code shares a text wherever it copies one: the statics that
// copies of one text land in hold the same address, one share each; the
// copy that was changed holds a text of its own, and a native's result is
// a new text.
TEST_F(LibraryCollectionsTest, CopiesOfATextShareOneBlockUntilOneChanges) {
    // The statics that must end up with the very text that first holds, one for each way of
    // copying: plain assignment, list, map, object member, struct member, array element and a call
    // that returns its argument. The share count below is worked out from the length of this list,
    // so a new way needs a static in the script, an assignment in Run and an entry here.
    const char* const kHolders[] = {"second", "fromList", "fromMap", "fromObject", "fromStruct", "fromArray", "fromCall"};
    for (int32_t interpreted : {0, 1}) {
        SetScriptInterpretation(interpreted);
        SCOPED_TRACE(interpreted ? "interpreted" : "compiled");
        // The two passes declare their classes under different names, as the first pass's classes
        // are still loaded when the second one compiles. The helper class and struct take the same
        // prefix.
        const std::string probe = interpreted ? "SharedTexts1" : "SharedTexts0";
        // Run leaves its outcome in statics because the test reads them from C++ after the call,
        // when the locals are gone. The changed static starts as a plain copy and is then appended
        // to, so it shows a shared text parting from the others, while sliced shows a text made by
        // a library call.
        const std::string unit = StoredScriptText(
            "class " + probe + "Cell { string name; }\n"
            "struct " + probe + "Spot { string name; int n; }\n"
            "class " + probe + " {\n"
            "static string first; static string second; static string fromList; static string fromMap;\n"
            "static string fromObject; static string fromStruct; static string fromArray; static string fromCall;\n"
            "static string changed; static string sliced;\n"
            "static string Echo(string s) { return s; }\n"
            "static void Run() {\n"
            "first = \"a text longer than a short one\"; second = first;\n"
            "List<string> l = new List<string>(); l.Add(first); fromList = l[0];\n"
            "Map<string, string> m = new Map<string, string>(); m[\"k\"] = first; fromMap = m[\"k\"];\n"
            "" + probe + "Cell c = new " + probe + "Cell(); c.name = first; fromObject = c.name;\n"
            "" + probe + "Spot p; p.name = first; fromStruct = p.name;\n"
            "string[] arr = [first]; fromArray = arr[0]; fromCall = Echo(first);\n"
            "changed = first; changed += \"!\"; sliced = first.Substring(0, 6); } }",
            false);
        const std::string part = StoredScriptText(probe + ".Run();", true);
        ASSERT_FALSE(unit.empty());
        ASSERT_FALSE(part.empty());
        LogCapture log;
        // These ids lie below 9502, the lowest part id the other test uses, and differ between the
        // passes. The container ids alternate in the same way: 9480 and 9482 when compiled, 9481
        // and 9483 when interpreted.
        const int32_t partId = interpreted ? 9491 : 9490;
        CompileGameScripts({Container(interpreted ? 9481 : 9480, unit), Container(interpreted ? 9483 : 9482, part, partId, 172)},
                           "");
        const auto found = ActionPartFunctions().find(partId);
        ASSERT_NE(found, ActionPartFunctions().end()) << log.Text();
        int64_t ignored = 0;
        // Fatal, unlike in the table test: if Run stopped halfway, the statics would not all be
        // filled and the checks on them would say nothing useful.
        ASSERT_TRUE(found->second->Call(ignored)) << log.Text();
        // Gives a pointer to the text held by a static of this pass's class, found by name. The
        // checks depend on it being the address and not a copy of the characters.
        const auto text = [&](const char* name) { return StaticScriptText(probe, name); };
        std::string* first = text("first");
        // Must stop the test when null, since the next check reads through the pointer. It also
        // keeps the comparison of the holders honest: if first were null, holders that were null
        // as well would count as equal.
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(*first, "a text longer than a short one");
        // Both sides are pointers, so this compares addresses. Two separate texts with the same
        // characters would fail, which is the point of the check.
        for (const char* holder : kHolders) EXPECT_EQ(text(holder), first) << holder << " shares the text";
        // Seven holders and first itself make 8. The list, map, object, struct and array in Run
        // held shares too, but the count is taken after the call returned: 9 would mean that one
        // of them kept its share, and 7 that one was given back too often or not taken.
        EXPECT_EQ(ScriptTextShares(first), 1 + int32_t(std::size(kHolders))) << "one share per holder, the locals' given back";
        std::string* changed = text("changed");
        // Tested before the contents, so that a text changed in place is reported as sharing and
        // not as a wrong value. The earlier check that first still reads without the "!" covers
        // the other side.
        ASSERT_NE(changed, first);
        EXPECT_EQ(*changed, "a text longer than a short one!");
        std::string* sliced = text("sliced");
        ASSERT_NE(sliced, first);
        // Substring(0, 6) takes six characters from the start: the letter a, the space and the
        // four letters of "text".
        EXPECT_EQ(*sliced, "a text");
        // Gives back the shares held by the text statics of this class. The pointers first,
        // changed and sliced are not read after this call, and code added to the pass has to keep
        // to that.
        ReleaseStaticScriptTexts(probe);
        ReleaseActionPartFunctions();
    }
}

} // namespace
