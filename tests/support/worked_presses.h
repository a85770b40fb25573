// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The worked presses: for each, the texts a button must write into its boxes
// for two input texts. They were worked out apart from the code, from the
// prototype values and the scaling formulas (ω = f ÷ (1 ÷ 6.28),
// L = (g ÷ ω) × R, C = ((g ÷ ω) ÷ R) × 1000000) in double precision, then 15
// significant digits, then halves away from zero. Every plan has one press at
// 10 MHz / 50 ohms and one at f = 1, R = 1000000, where its inductors show
// eight digits. The press tests run every row; the ladder fuzzer checks a row
// whenever its two texts read as one's inputs, in whatever spelling.

#include <ostream>
#include <string_view>
#include <vector>

#include "calc/form_model.h"
#include "calc/ladder_plan.h"

namespace vornel::testing {

// One box and the text a press must leave in it. Both members are plain values, and each text in
// kWorkedPresses views a string literal, so the views stay valid for the whole run.
struct WorkedBox {
  // Which box of the form this entry checks, named by its Box enumerator, such as Text3.
  Box box;
  // The exact text expected, digits and point as the box must show them. A whole number keeps its
  // trailing point ("684.", "107."), a value below one drops its leading zero (".46"), and some
  // entries are a lone ".", as for both boxes of Command18 at f = "2.8E307", whose values there
  // are far below a hundredth.
  std::string_view text;
};

// One row of the table: a button, the two texts typed before pressing it, and the texts it must
// write. Worked example with g = 1 for Command18 at f = "10", R = "50": ω = 10 ÷ (1 ÷ 6.28) =
// 62.8, L = (1 ÷ 62.8) × 50 ≈ 0.796, shown ".8" in Text3, and C = ((1 ÷ 62.8) ÷ 50) × 1000000 ≈
// 318.47, shown "318.5" in Text5.
struct WorkedPress {
  // The row's label, printed in its place by PrintTo. Every name in kWorkedPresses differs and
  // keeps to letters, digits and underscores, so an input such as 3.5 is spelled "f3_5".
  std::string_view name;
  // The button pressed. Buttons of different plans can write the same boxes: Command1, Command2
  // and Command18 all write Text3 and Text5, and the first two also write Text4 and Text6.
  Command button;
  // The frequency text typed into Text1, kept exactly as typed and not parsed here. The rows
  // "10MHz", "１０", " 1 0 " and "1E1" expect the same boxes as "10", so the press must read each of
  // these spellings as the same input.
  std::string_view f;  // Text1
  // The resistance text typed into Text2, also kept as typed. "50Ω", "５０", "5\t0\n" and "&H32"
  // each expect the same boxes as "50" for Command1, and "49.92599999999997" and
  // "50.08198420814882" are chosen so that one rounding edge moves Text3 or Text5.
  std::string_view r;  // Text2
  // The boxes this press writes, each with its expected text; the count depends on the plan, from
  // two for Command18 to eighteen for Command16 and Command17. With f = "1", R = "1000000", ω =
  // 6.28 and a g of 1 gives L = 1000000 ÷ 6.28 ≈ 159235.668, shown "159235.67", and C ≈ 0.159,
  // shown ".2".
  std::vector<WorkedBox> boxes;
};

// googletest finds this overload through argument-dependent lookup in the type's namespace and
// calls it whenever it prints a WorkedPress, as in a failure message or a parameter's description.
// It writes only the name, so a failing row reads as "Command1_Bessel2"; without the overload
// googletest would fall back to dumping the struct's bytes.
inline void PrintTo(const WorkedPress& press, std::ostream* os) { *os << press.name; }

using enum Box;
using enum Command;

// clang-format off
inline const std::vector<WorkedPress> kWorkedPresses = {
    // f = "10", R = "50": every plan.
    {"Command1_Bessel2", Command1, "10", "50",
     {{Text3, "1.71"}, {Text5, "183.3"},
      {Text6, "684."}, {Text4, ".46"}}},
    {"Command4_Bessel3", Command4, "10", "50",
     {{Text7, "1.75"}, {Text10, "309.1"}, {Text8, ".27"},
      {Text11, "701.7"}, {Text9, ".77"}, {Text12, "107."}}},
    {"Command6_Bessel4", Command6, "10", "50",
     {{Text15, "1.78"}, {Text19, "344.4"}, {Text16, ".54"}, {Text20, "74.3"},
      {Text17, "713."}, {Text13, ".86"}, {Text18, "214.2"}, {Text14, ".19"}}},
    {"Command9_Bessel5", Command9, "10", "50",
     {{Text21, "1.8"}, {Text26, "353.8"}, {Text22, ".64"}, {Text27, "161.5"}, {Text23, ".14"},
      {Text28, "719.2"}, {Text24, ".88"}, {Text29, "256.1"}, {Text25, ".4"}, {Text30, "56."}}},
    {"Command10_Bessel6", Command10, "10", "50",
     {{Text31, "1.8"}, {Text37, "354.3"}, {Text32, ".68"}, {Text38, "203.6"}, {Text33, ".32"},
      {Text39, "43.5"},
      {Text40, "721.2"}, {Text34, ".89"}, {Text41, "271.9"}, {Text35, ".51"}, {Text42, "127."},
      {Text36, ".11"}}},
    {"Command12_Bessel7", Command12, "10", "50",
     {{Text43, "1.8"}, {Text50, "352."}, {Text44, ".69"}, {Text51, "223.6"}, {Text45, ".42"},
      {Text52, "103.8"}, {Text46, ".09"},
      {Text53, "721.6"}, {Text47, ".88"}, {Text54, "276.8"}, {Text48, ".56"}, {Text55, "167.2"},
      {Text49, ".26"}, {Text56, "35."}}},
    {"Command14_Bessel8", Command14, "10", "50",
     {{Text57, "1.8"}, {Text65, "348.9"}, {Text58, ".69"}, {Text66, "232.6"}, {Text59, ".47"},
      {Text67, "140.4"}, {Text60, ".22"}, {Text68, "29.3"},
      {Text69, "721.5"}, {Text61, ".9"}, {Text70, "276.9"}, {Text62, ".58"}, {Text71, "189."},
      {Text63, ".35"}, {Text72, "87."}, {Text64, ".07"}}},
    {"Command16_Bessel9", Command16, "10", "50",
     {{Text73, "1.8"}, {Text82, "346."}, {Text74, ".69"}, {Text83, "235.9"}, {Text75, ".5"},
      {Text84, "162.7"}, {Text76, ".3"}, {Text85, "73.7"}, {Text77, ".06"},
      {Text86, "721.3"}, {Text78, ".86"}, {Text87, "275.1"}, {Text79, ".59"}, {Text88, "200.8"},
      {Text80, ".41"}, {Text89, "120.1"}, {Text81, ".18"}, {Text90, "24.8"}}},
    {"Command2_Gaussian2", Command2, "10", "50",
     {{Text3, "1.74"}, {Text5, "150.9"},
      {Text6, "696."}, {Text4, ".38"}}},
    {"Command5_Gaussian3", Command5, "10", "50",
     {{Text7, "1.77"}, {Text10, "260.1"}, {Text8, ".21"},
      {Text11, "709."}, {Text9, ".65"}, {Text12, "84."}}},
    {"Command7_Gaussian4", Command7, "10", "50",
     {{Text15, "1.79"}, {Text19, "296.8"}, {Text16, ".42"}, {Text20, "56.4"},
      {Text17, "715."}, {Text13, ".74"}, {Text18, "169."}, {Text14, ".14"}}},
    {"Command8_Gaussian5", Command8, "10", "50",
     {{Text21, "1.79"}, {Text26, "311.5"}, {Text22, ".52"}, {Text27, "124.1"}, {Text23, ".1"},
      {Text28, "717.6"}, {Text24, ".78"}, {Text29, "206.5"}, {Text25, ".31"}, {Text30, "42."}}},
    {"Command11_Gaussian6", Command11, "10", "50",
     {{Text31, "1.8"}, {Text37, "317.9"}, {Text32, ".56"}, {Text38, "159.4"}, {Text33, ".24"},
      {Text39, "32.7"},
      {Text40, "718.7"}, {Text34, ".79"}, {Text41, "224.5"}, {Text35, ".4"}, {Text42, "97."},
      {Text36, ".08"}}},
    {"Command13_Gaussian7", Command13, "10", "50",
     {{Text43, "1.8"}, {Text50, "320.8"}, {Text44, ".58"}, {Text51, "178.5"}, {Text45, ".32"},
      {Text52, "78.8"}, {Text46, ".07"},
      {Text53, "719.2"}, {Text47, ".8"}, {Text54, "233.5"}, {Text48, ".45"}, {Text55, "129.1"},
      {Text49, ".2"}, {Text56, "27."}}},
    {"Command15_Gaussian8", Command15, "10", "50",
     {{Text57, "1.8"}, {Text65, "322.2"}, {Text58, ".6"}, {Text66, "189.2"}, {Text59, ".37"},
      {Text67, "107.9"}, {Text60, ".16"}, {Text68, "22.1"},
      {Text69, "719.4"}, {Text61, ".81"}, {Text70, "238.2"}, {Text62, ".47"}, {Text71, "148.4"},
      {Text63, ".27"}, {Text72, "66."}, {Text64, ".06"}}},
    {"Command17_Gaussian9", Command17, "10", "50",
     {{Text73, "1.8"}, {Text82, "322.8"}, {Text74, ".6"}, {Text83, "195.3"}, {Text75, ".4"},
      {Text84, "126.5"}, {Text76, ".23"}, {Text85, "56.1"}, {Text77, ".05"},
      {Text86, "719.5"}, {Text78, ".81"}, {Text87, "240.6"}, {Text79, ".49"}, {Text88, "160."},
      {Text80, ".32"}, {Text89, "92.1"}, {Text81, ".14"}, {Text90, "18.8"}}},
    {"Command18_ConstantK2", Command18, "10", "50",
     {{Text3, ".8"}, {Text5, "318.5"}}},
    {"Command19_ConstantK3", Command19, "10", "50",
     {{Text7, ".8"}, {Text10, "636.9"}, {Text8, ".8"},
      {Text11, "318.5"}, {Text9, "1.59"}, {Text12, "318.5"}}},
    {"Command20_ConstantK4", Command20, "10", "50",
     {{Text15, ".8"}, {Text19, "636.9"}, {Text16, "1.59"}, {Text20, "318.5"}}},
    {"Command21_ConstantK5", Command21, "10", "50",
     {{Text21, ".8"}, {Text26, "636.9"}, {Text22, "1.59"}, {Text27, "636.9"}, {Text23, ".8"},
      {Text28, "318.5"}, {Text24, "1.59"}, {Text29, "636.9"}, {Text25, "1.59"},
      {Text30, "318.5"}}},
    {"Command22_ConstantK6", Command22, "10", "50",
     {{Text31, ".8"}, {Text37, "636.9"}, {Text32, "1.59"}, {Text38, "636.9"}, {Text33, "1.59"},
      {Text39, "318.5"}}},
    {"Command23_ConstantK7", Command23, "10", "50",
     {{Text43, ".8"}, {Text50, "636.9"}, {Text44, "1.59"}, {Text51, "636.9"}, {Text45, "1.59"},
      {Text52, "636.9"}, {Text46, ".8"},
      {Text53, "318.5"}, {Text47, "1.59"}, {Text54, "636.9"}, {Text48, "1.59"},
      {Text55, "636.9"}, {Text49, "1.59"}, {Text56, "318.5"}}},
    {"Command24_ConstantK8", Command24, "10", "50",
     {{Text57, ".8"}, {Text65, "636.9"}, {Text58, "1.59"}, {Text66, "636.9"}, {Text59, "1.59"},
      {Text67, "636.9"}, {Text60, "1.59"}, {Text68, "318.5"}}},
    {"Command25_ConstantK9", Command25, "10", "50",
     {{Text86, "318.5"}, {Text78, "1.59"}, {Text87, "636.9"}, {Text79, "1.59"},
      {Text88, "636.9"}, {Text80, "1.59"}, {Text89, "636.9"}, {Text81, "1.59"},
      {Text90, "318.5"}}},
    // The same press typed in other ways.
    {"Command1_UnitAfterNumber", Command1, "10MHz", "50Ω",
     {{Text3, "1.71"}, {Text5, "183.3"},
      {Text6, "684."}, {Text4, ".46"}}},
    {"Command1_FullWidthDigits", Command1, "１０", "５０",
     {{Text3, "1.71"}, {Text5, "183.3"},
      {Text6, "684."}, {Text4, ".46"}}},
    {"Command1_BlanksInside", Command1, " 1 0 ", "5\t0\n",
     {{Text3, "1.71"}, {Text5, "183.3"},
      {Text6, "684."}, {Text4, ".46"}}},
    {"Command1_Exponent", Command1, "1E1", "&H32",
     {{Text3, "1.71"}, {Text5, "183.3"},
      {Text6, "684."}, {Text4, ".46"}}},
    // Other inputs.
    {"Command1_LowestInputs", Command1, "1", "1",
     {{Text3, ".34"}, {Text5, "91640.6"},
      {Text6, "342007."}, {Text4, ".09"}}},
    {"Command14_Bessel8_f7", Command14, "7", "50",
     {{Text57, "2.58"}, {Text65, "498.4"}, {Text58, ".99"}, {Text66, "332.2"}, {Text59, ".68"},
      {Text67, "200.6"}, {Text60, ".31"}, {Text68, "41.8"},
      {Text69, "1030.8"}, {Text61, "1.2"}, {Text70, "395.6"}, {Text62, ".83"}, {Text71, "270.1"},
      {Text63, ".5"}, {Text72, "124."}, {Text64, ".1"}}},
    {"Command17_Gaussian9_f3_5_R75", Command17, "3.5", "75",
     {{Text73, "7.71"}, {Text82, "614.9"}, {Text74, "2.58"}, {Text83, "372.1"}, {Text75, "1.71"},
      {Text84, "241."}, {Text76, ".99"}, {Text85, "106.8"}, {Text77, ".2"},
      {Text86, "1370.5"}, {Text78, "3.46"}, {Text87, "458.3"}, {Text79, "2.09"},
      {Text88, "304.8"}, {Text80, "1.36"}, {Text89, "175.4"}, {Text81, ".6"}, {Text90, "35.9"}}},
    {"Command18_LargestUsableFrequency", Command18, "2.8E307", "50",
     {{Text3, "."}, {Text5, "."}}},
    // ω = 235 ÷ (1 ÷ 6.28) = 1475.8000000000002 where 235 × 6.28 gives 1475.8: at
    // 15 significant digits the two show apart (...931|44 against ...931|52).
    {"Command18_OmegaOrderOfOperations", Command18, "235", "1E20",
     {{Text3, "67759859059493100."}, {Text5, "."}}},
    // Impedances that put a value on a rounding edge, so that only the stated
    // order of operations gives the text: (g ÷ ω) × R shows ".8" where g × R ÷ ω
    // shows ".79"; ((g ÷ ω) ÷ R) × 1000000 shows "318." where g ÷ (ω × R) × 1000000
    // shows "317.9".
    {"Command18_InductorOrderOfOperations", Command18, "10", "49.92599999999997",
     {{Text3, ".8"}, {Text5, "318.9"}}},
    {"Command18_CapacitorOrderOfOperations", Command18, "10", "50.08198420814882",
     {{Text3, ".8"}, {Text5, "318."}}},
    // f = "1", R = "1000000": inductances to eight digits show every digit of g.
    {"Command1_Bessel2_EightDigits", Command1, "1", "1000000",
     {{Text3, "342007.17"}, {Text5, ".1"},
      {Text6, "."}, {Text4, "91640.61"}}},
    {"Command4_Bessel3_EightDigits", Command4, "1", "1000000",
     {{Text7, "350861.62"}, {Text10, ".2"}, {Text8, "53729.62"},
      {Text11, ".4"}, {Text9, "154540.13"}, {Text12, "."}}},
    {"Command6_Bessel4_EightDigits", Command6, "1", "1000000",
     {{Text15, "356748.25"}, {Text19, ".2"}, {Text16, "107089.97"}, {Text20, "."},
      {Text17, "."}, {Text13, "172215.92"}, {Text18, ".1"}, {Text14, "37168.15"}}},
    {"Command9_Bessel5_EightDigits", Command9, "1", "1000000",
     {{Text21, "359588.69"}, {Text26, ".2"}, {Text22, "128027.23"}, {Text27, ".1"},
      {Text23, "27757.8"},
      {Text28, ".4"}, {Text24, "176916.08"}, {Text29, ".1"}, {Text25, "80770.86"}, {Text30, "."}}},
    {"Command10_Bessel6_EightDigits", Command10, "1", "1000000",
     {{Text31, "360592.99"}, {Text37, ".2"}, {Text32, "135953.18"}, {Text38, ".1"},
      {Text33, "63724.52"}, {Text39, "."},
      {Text40, ".4"}, {Text34, "177172.45"}, {Text41, ".1"}, {Text35, "101776.27"},
      {Text42, "."}, {Text36, "21734.39"}}},
    {"Command12_Bessel7_EightDigits", Command12, "1", "1000000",
     {{Text43, "360812.26"}, {Text50, ".2"}, {Text44, "138380.1"}, {Text51, ".1"},
      {Text45, "83581.69"}, {Text52, ".1"}, {Text46, "17605.41"},
      {Text53, ".4"}, {Text47, "175981.53"}, {Text54, ".1"}, {Text48, "111784.87"},
      {Text55, ".1"}, {Text49, "51892.99"}, {Text56, "."}}},
    {"Command14_Bessel8_EightDigits", Command14, "1", "1000000",
     {{Text57, "360765.45"}, {Text65, ".2"}, {Text58, "138455.41"}, {Text66, ".1"},
      {Text59, "94517.99"}, {Text67, ".1"}, {Text60, "43297.93"}, {Text68, "."},
      {Text69, ".4"}, {Text61, "174452.1"}, {Text70, ".1"}, {Text62, "116282.96"},
      {Text71, ".1"}, {Text63, "70210.51"}, {Text72, "."}, {Text64, "14634.55"}}},
    {"Command16_Bessel9_EightDigits", Command16, "1", "1000000",
     {{Text73, "360649.36"}, {Text82, ".2"}, {Text74, "137559.55"}, {Text83, ".1"},
      {Text75, "100413.22"}, {Text84, ".1"}, {Text76, "60029.3"}, {Text85, "."},
      {Text77, "12415.29"},
      {Text86, ".4"}, {Text78, "172975.16"}, {Text87, ".1"}, {Text79, "117951.11"},
      {Text88, ".1"}, {Text80, "81334.08"}, {Text89, ".1"}, {Text81, "36828.82"}, {Text90, "."}}},
    {"Command2_Gaussian2_EightDigits", Command2, "1", "1000000",
     {{Text3, "347931.21"}, {Text5, ".1"},
      {Text6, "."}, {Text4, "75447.29"}}},
    {"Command5_Gaussian3_EightDigits", Command5, "1", "1000000",
     {{Text7, "354497.77"}, {Text10, ".1"}, {Text8, "41782.48"},
      {Text11, ".4"}, {Text9, "130040.13"}, {Text12, "."}}},
    {"Command7_Gaussian4_EightDigits", Command7, "1", "1000000",
     {{Text15, "357490.61"}, {Text19, ".1"}, {Text16, "84430.73"}, {Text20, "."},
      {Text17, ".4"}, {Text13, "148420.86"}, {Text18, "."}, {Text14, "28211.31"}}},
    {"Command8_Gaussian5_EightDigits", Command8, "1", "1000000",
     {{Text21, "358810.99"}, {Text26, ".2"}, {Text22, "103270.06"}, {Text27, ".1"},
      {Text23, "20885.83"},
      {Text28, ".4"}, {Text24, "155764.81"}, {Text29, ".1"}, {Text25, "62040.92"}, {Text30, "."}}},
    {"Command11_Gaussian6_EightDigits", Command11, "1", "1000000",
     {{Text31, "359369.59"}, {Text37, ".2"}, {Text32, "112261.31"}, {Text38, ".1"},
      {Text33, "48481.37"}, {Text39, "."},
      {Text40, ".4"}, {Text34, "158948.57"}, {Text41, ".1"}, {Text35, "79681.85"}, {Text42, "."},
      {Text36, "16335.67"}}},
    {"Command13_Gaussian7_EightDigits", Command13, "1", "1000000",
     {{Text43, "359606.37"}, {Text50, ".2"}, {Text44, "116761.62"}, {Text51, ".1"},
      {Text45, "64570.86"}, {Text52, "."}, {Text46, "13260.99"},
      {Text53, ".4"}, {Text47, "160400.8"}, {Text54, ".1"}, {Text48, "89268.15"}, {Text55, ".1"},
      {Text49, "39386.15"}, {Text56, "."}}},
    {"Command15_Gaussian8_EightDigits", Command15, "1", "1000000",
     {{Text57, "359708.92"}, {Text65, ".2"}, {Text58, "119085.67"}, {Text66, ".1"},
      {Text59, "74177.71"}, {Text67, ".1"}, {Text60, "32887.42"}, {Text68, "."},
      {Text69, ".4"}, {Text61, "161086.46"}, {Text70, ".1"}, {Text62, "94624.68"},
      {Text71, ".1"}, {Text63, "53942.99"}, {Text72, "."}, {Text64, "11060.67"}}},
    {"Command17_Gaussian9_EightDigits", Command17, "1", "1000000",
     {{Text73, "359754.46"}, {Text82, ".2"}, {Text74, "120310.67"}, {Text83, ".1"},
      {Text75, "80011.78"}, {Text84, ".1"}, {Text76, "46047.13"}, {Text85, "."},
      {Text77, "9416.08"},
      {Text86, ".4"}, {Text78, "161418.15"}, {Text87, ".1"}, {Text79, "97673.73"},
      {Text88, ".1"}, {Text80, "63269.44"}, {Text89, "."}, {Text81, "28039.01"}, {Text90, "."}}},
    // f = 1, R = 1000000: eight digits of every constant-K inductor.
    {"Command18_ConstantK2_EightDigits", Command18, "1", "1000000",
     {{Text3, "159235.67"}, {Text5, ".2"}}},
    {"Command19_ConstantK3_EightDigits", Command19, "1", "1000000",
     {{Text7, "159235.67"}, {Text10, ".3"}, {Text8, "159235.67"},
      {Text11, ".2"}, {Text9, "318471.34"}, {Text12, ".2"}}},
    {"Command20_ConstantK4_EightDigits", Command20, "1", "1000000",
     {{Text15, "159235.67"}, {Text19, ".3"}, {Text16, "318471.34"}, {Text20, ".2"}}},
    {"Command21_ConstantK5_EightDigits", Command21, "1", "1000000",
     {{Text21, "159235.67"}, {Text26, ".3"}, {Text22, "318471.34"}, {Text27, ".3"}, {Text23, "159235.67"},
      {Text28, ".2"}, {Text24, "318471.34"}, {Text29, ".3"}, {Text25, "318471.34"},
      {Text30, ".2"}}},
    {"Command22_ConstantK6_EightDigits", Command22, "1", "1000000",
     {{Text31, "159235.67"}, {Text37, ".3"}, {Text32, "318471.34"}, {Text38, ".3"}, {Text33, "318471.34"},
      {Text39, ".2"}}},
    {"Command23_ConstantK7_EightDigits", Command23, "1", "1000000",
     {{Text43, "159235.67"}, {Text50, ".3"}, {Text44, "318471.34"}, {Text51, ".3"}, {Text45, "318471.34"},
      {Text52, ".3"}, {Text46, "159235.67"},
      {Text53, ".2"}, {Text47, "318471.34"}, {Text54, ".3"}, {Text48, "318471.34"},
      {Text55, ".3"}, {Text49, "318471.34"}, {Text56, ".2"}}},
    {"Command24_ConstantK8_EightDigits", Command24, "1", "1000000",
     {{Text57, "159235.67"}, {Text65, ".3"}, {Text58, "318471.34"}, {Text66, ".3"}, {Text59, "318471.34"},
      {Text67, ".3"}, {Text60, "318471.34"}, {Text68, ".2"}}},
    {"Command25_ConstantK9_EightDigits", Command25, "1", "1000000",
     {{Text86, ".2"}, {Text78, "318471.34"}, {Text87, ".3"}, {Text79, "318471.34"},
      {Text88, ".3"}, {Text80, "318471.34"}, {Text89, ".3"}, {Text81, "318471.34"},
      {Text90, ".2"}}},
};
// clang-format on

}  // namespace vornel::testing
