// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's 229 controls as constant rows: names, captions, fonts, shades
// and rectangles in twips from the top-left corner of Form1's client area.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "calc/ladder_plan.h"

namespace vornel::layout {

enum class ControlKind : unsigned char { Label, TextBox, Button, InductorImage, CapacitorImage };

// Fonts by size and weight; "Gothic14" is 14.25 pt and "Gothic21" 21.75 pt.
// WindowDefault is the window's own font (the buttons, Label6 and Label7).
enum class FontRole : unsigned char {
  WindowDefault,
  Gothic12,
  Gothic12Bold,
  Gothic14,
  Gothic14Bold,
  Gothic18Bold,
  Gothic21Bold,
  Gothic24Bold,
};

// Background: Standard is the window colour for labels and the entry-field
// colour for boxes; ButtonFace and InactiveCaption are the two exceptions.
enum class Shade : unsigned char { Standard, ButtonFace, InactiveCaption };

enum class Symbol : unsigned char { Inductor, Capacitor };

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kClientWidth = 19080;   // twips, 1272 px
inline constexpr int kClientHeight = 11490;  // twips, 766 px

// Natural sizes of the two symbol pictures, in twips.
inline constexpr int kInductorWidth = 1350;
inline constexpr int kInductorHeight = 570;
inline constexpr int kCapacitorWidth = 495;
inline constexpr int kCapacitorHeight = 1110;

// One label, text box or button, placed by its own row (twips).
struct ControlRow {
  std::string_view name;
  ControlKind kind;
  std::string_view caption;  // UTF-8; empty for boxes and pictures
  FontRole font;
  Shade shade;
  int left;
  int top;
  int width;
  int height;
};

// One position of one ladder drawing: its picture and the box beside it (twips).
struct LadderRow {
  Ladder ladder;
  int position;
  Symbol symbol;
  std::string_view picture;
  int picture_left;
  int picture_top;
  std::string_view box;
  int box_left;
  int box_top;
  int box_width;
  int box_height;
};

// One order panel: its labels and buttons, then its ladder positions.
struct OrderPanel {
  int order;
  std::span<const ControlRow> controls;
  std::span<const LadderRow> ladders;
};

using enum ControlKind;
using enum FontRole;
using enum Shade;
using enum Symbol;
using enum Ladder;

// clang-format off

// Title line: four labels that read as one title across the top.
inline constexpr ControlRow kTitleLine[] = {
  // name     kind   caption               font          shade        left  top width height
  {"Label1",  Label, "ベッセル型ＬＰＦ、", Gothic24Bold, Standard,    3960,   0, 3735, 615},
  {"Label26", Label, "定Ｋ型ＬＰＦ",       Gothic21Bold, ButtonFace,  7800,   0, 2175, 495},
  {"Label3",  Label, "＆",                 Gothic18Bold, Standard,   10080, 120,  375, 495},
  {"Label2",  Label, "ガウシャン型ＬＰＦ", Gothic24Bold, Standard,   10560,   0, 3735, 495},
};

// Input group, top left: the two inputs, their captions and units, the end button.
inline constexpr ControlRow kInputGroup[] = {
  // name      kind     caption                                       font           shade            left   top width height
  {"Label4",   Label,   "遮断周波数",                                 Gothic12,      Standard,         480, 1320, 1215, 255},
  {"Text1",    TextBox, "",                                           Gothic14,      InactiveCaption,  480, 1560, 1215, 375},
  {"Label8",   Label,   "ＭＨｚ",                                     Gothic14,      Standard,        1680, 1800,  735, 375},
  {"Label5",   Label,   "Ｚｉｎ，ｏｕｔ",                             Gothic12Bold,  Standard,         480, 2040, 1095, 255},
  {"Text2",    TextBox, "",                                           Gothic14,      InactiveCaption,  480, 2400, 1215, 375},
  {"Label9",   Label,   "Ω",                                          Gothic14,      Standard,        1800, 2520,  255, 375},
  {"Label6",   Label,   "半角小数字を入力",                           WindowDefault, Standard,         960, 2880, 1455, 255},
  {"Label7",   Label,   "ベッセルかガウシャンをコマンドボタンで選択", WindowDefault, Standard,         240, 3360, 3495, 255},
  {"Command3", Button,  "おわり",                                     WindowDefault, Standard,         600, 3720,  975, 375},
};

// Order 2 panel, top left of centre: series-first ladder left, shunt-first right.
inline constexpr ControlRow kOrder2Controls[] = {
  // name       kind    caption       font           shade     left   top width height
  {"Label10",   Label,  "２次",       Gothic14Bold,  Standard, 4680,  720, 615, 375},
  {"Command1",  Button, "ベッセル",   WindowDefault, Standard, 3480, 1080, 975, 255},
  {"Command18", Button, "定Ｋ",       WindowDefault, Standard, 4560, 1080, 615, 255},
  {"Command2",  Button, "ガウシャン", WindowDefault, Standard, 5280, 1080, 975, 255},
  {"Label11",   Label,  "μＨ",        Gothic12,      Standard, 6120, 1680, 495, 255},
  {"Label12",   Label,  "ｐＦ",       Gothic12,      Standard, 6120, 3120, 375, 375},
};
inline constexpr LadderRow kOrder2Ladders[] = {
  // ladder   pos  symbol     picture   left   top  box      left   top width height
  {SeriesFirst, 1, Inductor,  "Image1", 3360, 1800, "Text3", 3480, 1440, 855, 345},
  {SeriesFirst, 2, Capacitor, "Image3", 4200, 2160, "Text5", 3480, 2880, 855, 375},
  {ShuntFirst,  1, Capacitor, "Image4", 4920, 2160, "Text6", 5160, 2880, 975, 375},
  {ShuntFirst,  2, Inductor,  "Image2", 5040, 1800, "Text4", 5160, 1440, 975, 375},
};

// Order 3 panel, top centre: series-first ladder left, shunt-first right.
inline constexpr ControlRow kOrder3Controls[] = {
  // name       kind    caption       font           shade      left   top width height
  {"Label13",   Label,  "３次",       Gothic14Bold,  Standard,  9240,  600, 615, 375},
  {"Command4",  Button, "ベッセル",   WindowDefault, Standard,  7680, 1080, 975, 255},
  {"Command19", Button, "定Ｋ",       WindowDefault, Standard,  9000, 1080, 735, 255},
  {"Command5",  Button, "ガウシャン", WindowDefault, Standard, 10080, 1080, 975, 255},
};
inline constexpr LadderRow kOrder3Ladders[] = {
  // ladder   pos  symbol     picture     left   top  box        left   top width height
  {SeriesFirst, 1, Inductor,  "Image5",   7080, 1920, "Text7",   7320, 1560, 855, 375},
  {SeriesFirst, 2, Capacitor, "Image8",   8040, 2280, "Text10",  8400, 3000, 735, 375},
  {SeriesFirst, 3, Inductor,  "Image6",   8280, 1920, "Text8",   8520, 1560, 855, 375},
  {ShuntFirst,  1, Capacitor, "Image9",  10200, 2520, "Text11",  9480, 3240, 855, 375},
  {ShuntFirst,  2, Inductor,  "Image7",  10440, 2160, "Text9",  10680, 1800, 855, 375},
  {ShuntFirst,  3, Capacitor, "Image10", 11520, 2520, "Text12", 10800, 3240, 855, 375},
};

// Order 4 panel, top right: shunt-first ladder left, series-first right.
inline constexpr ControlRow kOrder4Controls[] = {
  // name       kind    caption       font           shade      left   top width height
  {"Label14",   Label,  "４次",       Gothic14Bold,  Standard, 15720,  240, 615, 375},
  {"Command6",  Button, "ベッセル",   WindowDefault, Standard, 13920,  840, 975, 255},
  {"Command20", Button, "定ｋ",       WindowDefault, Standard, 15120,  840, 975, 255},
  {"Command7",  Button, "ガウシャン", WindowDefault, Standard, 16320,  840, 975, 255},
  {"Label15",   Label,  "μＨ",        Gothic12,      Standard, 17640, 1920, 495, 255},
  {"Label16",   Label,  "ｐＦ",       Gothic12,      Standard, 17880, 3360, 375, 375},
};
inline constexpr LadderRow kOrder4Ladders[] = {
  // ladder   pos  symbol     picture     left   top  box        left   top width height
  {ShuntFirst,  1, Capacitor, "Image15", 12720, 2040, "Text17", 13080, 2880, 855, 375},
  {ShuntFirst,  2, Inductor,  "Image11", 12960, 1680, "Text13", 13080, 1200, 975, 375},
  {ShuntFirst,  3, Capacitor, "Image16", 13920, 2040, "Text18", 14280, 2880, 855, 375},
  {ShuntFirst,  4, Inductor,  "Image12", 14160, 1680, "Text14", 14400, 1200, 975, 375},
  {SeriesFirst, 1, Inductor,  "Image13", 15360, 2160, "Text15", 15840, 1680, 855, 375},
  {SeriesFirst, 2, Capacitor, "Image17", 16320, 2520, "Text19", 15600, 3240, 855, 375},
  {SeriesFirst, 3, Inductor,  "Image14", 16560, 2160, "Text16", 16800, 1680, 855, 375},
  {SeriesFirst, 4, Capacitor, "Image18", 17520, 2520, "Text20", 16800, 3240, 855, 375},
};

// Order 5 panel, middle right: series-first ladder above, shunt-first below.
inline constexpr ControlRow kOrder5Controls[] = {
  // name       kind    caption       font           shade      left   top width height
  {"Label17",   Label,  "５次",       Gothic12Bold,  Standard, 14640, 4080,  495, 375},
  {"Command8",  Button, "ガウシャン", WindowDefault, Standard, 15120, 4080, 1095, 255},
  {"Command21", Button, "定Ｋ",       WindowDefault, Standard, 16320, 4080,  615, 255},
  {"Command9",  Button, "ベッセル",   WindowDefault, Standard, 17040, 4080, 1095, 255},
};
inline constexpr LadderRow kOrder5Ladders[] = {
  // ladder   pos  symbol     picture     left   top  box        left   top width height
  {SeriesFirst, 1, Inductor,  "Image21", 14640, 4920, "Text21", 14880, 4560, 855, 375},
  {SeriesFirst, 2, Capacitor, "Image22", 15720, 5280, "Text26", 14880, 5640, 855, 375},
  {SeriesFirst, 3, Inductor,  "Image20", 15840, 4920, "Text22", 16080, 4560, 975, 375},
  {SeriesFirst, 4, Capacitor, "Image23", 16800, 5280, "Text27", 17400, 5640, 855, 375},
  {SeriesFirst, 5, Inductor,  "Image19", 17040, 4920, "Text23", 17280, 4560, 855, 375},
  {ShuntFirst,  1, Capacitor, "Image27", 15600, 6960, "Text28", 15360, 7800, 855, 375},
  {ShuntFirst,  2, Inductor,  "Image24", 15720, 6600, "Text24", 16080, 6240, 855, 375},
  {ShuntFirst,  3, Capacitor, "Image28", 16680, 6960, "Text29", 16440, 7800, 855, 375},
  {ShuntFirst,  4, Inductor,  "Image25", 16920, 6600, "Text25", 17160, 6240, 855, 375},
  {ShuntFirst,  5, Capacitor, "Image29", 17880, 6960, "Text30", 17520, 7800, 855, 375},
};

// Order 6 panel, bottom right: shunt-first ladder left, series-first right.
inline constexpr ControlRow kOrder6Controls[] = {
  // name       kind    caption       font           shade      left   top width height
  {"Label18",   Label,  "６次",       Gothic14Bold,  Standard, 10920, 8400,  615, 375},
  {"Command10", Button, "ベッセル",   WindowDefault, Standard, 11640, 8640, 1095, 255},
  {"Command22", Button, "定Ｋ",       WindowDefault, Standard, 12840, 8640,  615, 255},
  {"Command11", Button, "ガウシャン", WindowDefault, Standard, 13560, 8640, 1095, 255},
};
inline constexpr LadderRow kOrder6Ladders[] = {
  // ladder   pos  symbol     picture     left   top  box        left    top width height
  {SeriesFirst, 1, Inductor,  "Image31", 14640, 9000, "Text31", 14880,  8640, 855, 375},
  {SeriesFirst, 2, Capacitor, "Image35", 15600, 9360, "Text37", 14880, 10080, 855, 375},
  {SeriesFirst, 3, Inductor,  "Image30", 15840, 9000, "Text32", 16080,  8640, 855, 375},
  {SeriesFirst, 4, Capacitor, "Image36", 16800, 9360, "Text38", 16080, 10080, 855, 375},
  {SeriesFirst, 5, Inductor,  "Image26", 17040, 9000, "Text33", 17280,  8640, 855, 375},
  {SeriesFirst, 6, Capacitor, "Image37", 18000, 9360, "Text39", 17280, 10080, 855, 360},
  {ShuntFirst,  1, Capacitor, "Image40", 10800, 9720, "Text40", 10440, 10440, 855, 375},
  {ShuntFirst,  2, Inductor,  "Image34", 10920, 9360, "Text34", 11040,  9000, 855, 375},
  {ShuntFirst,  3, Capacitor, "Image39", 11880, 9720, "Text41", 11760, 10440, 855, 375},
  {ShuntFirst,  4, Inductor,  "Image33", 12120, 9360, "Text35", 12240,  9000, 855, 375},
  {ShuntFirst,  5, Capacitor, "Image38", 13080, 9720, "Text42", 13440, 10440, 855, 375},
  {ShuntFirst,  6, Inductor,  "Image32", 13320, 9360, "Text36", 13320,  9000, 855, 375},
};

// Order 7 panel, middle centre: series-first ladder above, shunt-first below.
inline constexpr ControlRow kOrder7Controls[] = {
  // name       kind    caption       font           shade      left   top width height
  {"Label19",   Label,  "７次",       Gothic14Bold,  Standard,  9600, 3960, 615, 375},
  {"Command12", Button, "ベッセル",   WindowDefault, Standard, 10560, 3960, 855, 255},
  {"Command23", Button, "定Ｋ",       WindowDefault, Standard, 11640, 3960, 495, 255},
  {"Command13", Button, "ガウシャン", WindowDefault, Standard, 12360, 3960, 975, 255},
};
inline constexpr LadderRow kOrder7Ladders[] = {
  // ladder   pos  symbol     picture     left   top  box        left   top width height
  {SeriesFirst, 1, Inductor,  "Image44",  9120, 4800, "Text43",  9480, 4440, 735, 375},
  {SeriesFirst, 2, Capacitor, "Image47", 10080, 5160, "Text50",  9240, 5640, 735, 375},
  {SeriesFirst, 3, Inductor,  "Image43", 10320, 4800, "Text44", 10560, 4440, 855, 375},
  {SeriesFirst, 4, Capacitor, "Image46", 11280, 5160, "Text51", 10680, 5520, 735, 375},
  {SeriesFirst, 5, Inductor,  "Image42", 11520, 4800, "Text45", 11760, 4440, 855, 375},
  {SeriesFirst, 6, Capacitor, "Image45", 12600, 5160, "Text52", 12000, 5520, 735, 375},
  {SeriesFirst, 7, Inductor,  "Image41", 12720, 4800, "Text46", 13080, 4440, 855, 375},
  {ShuntFirst,  1, Capacitor, "Image55", 10440, 6960, "Text53", 10320, 7680, 855, 375},
  {ShuntFirst,  2, Inductor,  "Image50", 10560, 6600, "Text47", 10800, 6240, 855, 375},
  {ShuntFirst,  3, Capacitor, "Image54", 11520, 6960, "Text54", 11280, 7680, 855, 375},
  {ShuntFirst,  4, Inductor,  "Image49", 11760, 6600, "Text48", 12000, 6240, 855, 375},
  {ShuntFirst,  5, Capacitor, "Image53", 12720, 6960, "Text55", 12480, 7680, 855, 375},
  {ShuntFirst,  6, Inductor,  "Image48", 12960, 6600, "Text49", 13200, 6240, 855, 375},
  {ShuntFirst,  7, Capacitor, "Image52", 13920, 6960, "Text56", 13680, 7680, 855, 375},
};

// Order 8 panel, middle left: series-first ladder above, shunt-first below.
inline constexpr ControlRow kOrder8Controls[] = {
  // name       kind    caption       font           shade     left   top width height
  {"Label20",   Label,  "８次",       Gothic14Bold,  Standard, 2400, 4320, 735, 375},
  {"Command14", Button, "ベッセル",   WindowDefault, Standard,  960, 4800, 975, 255},
  {"Command24", Button, "定Ｋ",       WindowDefault, Standard, 2160, 4800, 495, 255},
  {"Command15", Button, "ガウシャン", WindowDefault, Standard, 2760, 4800, 975, 255},
  {"Label22",   Label,  "μＨ",        Gothic12,      Standard, 8400, 3720, 495, 375},
  {"Label23",   Label,  "ｐＦ",       Gothic12,      Standard, 5400, 6960, 375, 255},
};
inline constexpr LadderRow kOrder8Ladders[] = {
  // ladder   pos  symbol     picture    left   top  box       left   top width height
  {SeriesFirst, 1, Inductor,  "Image58", 3720, 3960, "Text57", 3840, 3600, 855, 375},
  {SeriesFirst, 2, Capacitor, "Image59", 4680, 4320, "Text65", 3840, 4680, 855, 375},
  {SeriesFirst, 3, Inductor,  "Image57", 4920, 3960, "Text58", 5040, 3600, 855, 375},
  {SeriesFirst, 4, Capacitor, "Image60", 6000, 4320, "Text66", 5280, 4680, 855, 375},
  {SeriesFirst, 5, Inductor,  "Image56", 6120, 3960, "Text59", 6240, 3600, 855, 375},
  {SeriesFirst, 6, Capacitor, "Image61", 7200, 4320, "Text67", 6600, 5040, 735, 375},
  {SeriesFirst, 7, Inductor,  "Image51", 7320, 3960, "Text60", 7440, 3600, 855, 375},
  {SeriesFirst, 8, Capacitor, "Image80", 8280, 4320, "Text68", 7680, 5040, 735, 375},
  {ShuntFirst,  1, Capacitor, "Image68",  720, 6120, "Text69",  960, 6840, 855, 375},
  {ShuntFirst,  2, Inductor,  "Image65",  840, 5760, "Text61", 1080, 5400, 855, 375},
  {ShuntFirst,  3, Capacitor, "Image82", 1800, 6120, "Text70", 2160, 6840, 855, 375},
  {ShuntFirst,  4, Inductor,  "Image64", 2040, 5760, "Text62", 2280, 5400, 855, 375},
  {ShuntFirst,  5, Capacitor, "Image83", 3000, 6120, "Text71", 3360, 6840, 855, 375},
  {ShuntFirst,  6, Inductor,  "Image63", 3240, 5760, "Text63", 3480, 5400, 735, 375},
  {ShuntFirst,  7, Capacitor, "Image67", 4200, 6120, "Text72", 4560, 6840, 735, 375},
  {ShuntFirst,  8, Inductor,  "Image62", 4440, 5760, "Text64", 4560, 5400, 855, 375},
};

// Order 9 panel, bottom left: series-first ladder above, shunt-first below.
inline constexpr ControlRow kOrder9Controls[] = {
  // name       kind    caption       font           shade     left    top width height
  {"Label21",   Label,  "９次",       Gothic14Bold,  Standard,  840,  8160,  615, 375},
  {"Command16", Button, "ベッセル",   WindowDefault, Standard, 1920,  8280, 1095, 255},
  {"Command25", Button, "定Ｋ",       WindowDefault, Standard, 1920,  8640, 1095, 255},
  {"Command17", Button, "ガウシャン", WindowDefault, Standard, 1920,  9000, 1095, 255},
  {"Label24",   Label,  "μＨ",        Gothic12,      Standard, 8400,  9480,  495, 255},
  {"Label25",   Label,  "ｐＦ",       Gothic12,      Standard, 9360, 10800,  375, 255},
};
inline constexpr LadderRow kOrder9Ladders[] = {
  // ladder   pos  symbol     picture    left   top  box       left    top width height
  {SeriesFirst, 1, Inductor,  "Image72", 3840, 7680, "Text73", 4200,  7320, 735, 375},
  {SeriesFirst, 2, Capacitor, "Image74", 4800, 8040, "Text82", 4080,  8400, 735, 375},
  {SeriesFirst, 3, Inductor,  "Image71", 5040, 7680, "Text74", 5400,  7320, 735, 375},
  {SeriesFirst, 4, Capacitor, "Image84", 6000, 8040, "Text83", 5280,  8520, 735, 375},
  {SeriesFirst, 5, Inductor,  "Image70", 6240, 7680, "Text75", 6600,  7320, 735, 375},
  {SeriesFirst, 6, Capacitor, "Image85", 7200, 8040, "Text84", 7680,  8520, 735, 375},
  {SeriesFirst, 7, Inductor,  "Image69", 7440, 7680, "Text76", 7800,  7320, 735, 375},
  {SeriesFirst, 8, Capacitor, "Image73", 8400, 8040, "Text85", 8880,  8520, 735, 375},
  {SeriesFirst, 9, Inductor,  "Image66", 8640, 7680, "Text77", 9000,  7320, 735, 375},
  {ShuntFirst,  1, Capacitor, "Image86", 3360, 9960, "Text86", 2640, 10680, 855, 375},
  {ShuntFirst,  2, Inductor,  "Image78", 3600, 9600, "Text78", 3840,  9240, 735, 375},
  {ShuntFirst,  3, Capacitor, "Image87", 4560, 9960, "Text87", 3960, 10680, 735, 375},
  {ShuntFirst,  4, Inductor,  "Image77", 4800, 9600, "Text79", 5160,  9240, 735, 375},
  {ShuntFirst,  5, Capacitor, "Image88", 5760, 9960, "Text88", 5520, 10680, 855, 375},
  {ShuntFirst,  6, Inductor,  "Image76", 6000, 9600, "Text80", 6360,  9240, 735, 375},
  {ShuntFirst,  7, Capacitor, "Image89", 6960, 9960, "Text89", 7320, 10680, 855, 375},
  {ShuntFirst,  8, Inductor,  "Image75", 7200, 9600, "Text81", 7560,  9240, 735, 375},
  {ShuntFirst,  9, Capacitor, "Image81", 8160, 9960, "Text90", 8520, 10680, 735, 375},
};

// The eight order panels, by order.
inline constexpr OrderPanel kOrderPanels[] = {
  {2, kOrder2Controls, kOrder2Ladders},
  {3, kOrder3Controls, kOrder3Ladders},
  {4, kOrder4Controls, kOrder4Ladders},
  {5, kOrder5Controls, kOrder5Ladders},
  {6, kOrder6Controls, kOrder6Ladders},
  {7, kOrder7Controls, kOrder7Ladders},
  {8, kOrder8Controls, kOrder8Ladders},
  {9, kOrder9Controls, kOrder9Ladders},
};

// clang-format on

inline constexpr int kLabelCount = 26;
inline constexpr int kTextBoxCount = 90;
inline constexpr int kButtonCount = 25;
inline constexpr int kPictureCount = 88;
inline constexpr int kControlCount = kLabelCount + kTextBoxCount + kButtonCount + kPictureCount;

// The number after a control's kind prefix: 17 for "Text17"; 0 when none.
[[nodiscard]] constexpr int NameNumber(std::string_view name) {
  int number = 0;
  for (const char c : name) {
    if (c >= '0' && c <= '9') number = number * 10 + (c - '0');
  }
  return number;
}

// The picture row and the box row of one ladder position.
[[nodiscard]] constexpr ControlRow PictureRow(const LadderRow& row) {
  const bool inductor = row.symbol == Inductor;
  return {.name = row.picture,
          .kind = inductor ? InductorImage : CapacitorImage,
          .caption = {},
          .font = WindowDefault,
          .shade = Standard,
          .left = row.picture_left,
          .top = row.picture_top,
          .width = inductor ? kInductorWidth : kCapacitorWidth,
          .height = inductor ? kInductorHeight : kCapacitorHeight};
}
[[nodiscard]] constexpr ControlRow BoxRow(const LadderRow& row) {
  return {.name = row.box,
          .kind = TextBox,
          .caption = {},
          .font = Gothic14,
          .shade = Standard,
          .left = row.box_left,
          .top = row.box_top,
          .width = row.box_width,
          .height = row.box_height};
}

// The drawing a picture or result box belongs to: its order and ladder.
struct DrawingId {
  int order;
  Ladder ladder;
};

// The drawing of the picture or result box named `control`; order 0 when
// there is none (Text1, Text2, a label, a button).
[[nodiscard]] constexpr DrawingId DrawingOf(std::string_view control) {
  for (const OrderPanel& panel : kOrderPanels) {
    for (const LadderRow& row : panel.ladders) {
      if (row.picture == control || row.box == control) return {panel.order, row.ladder};
    }
  }
  return {0, SeriesFirst};
}

// Every control, in the order of the tables above: title line, input group,
// then each panel's own rows followed by its pictures and boxes.
[[nodiscard]] constexpr std::array<ControlRow, kControlCount> AllControls() {
  std::array<ControlRow, kControlCount> all{};
  std::size_t next = 0;
  auto push = [&](const ControlRow& row) {
    if (next < all.size()) all[next] = row;
    ++next;
  };
  for (const ControlRow& row : kTitleLine) push(row);
  for (const ControlRow& row : kInputGroup) push(row);
  for (const OrderPanel& panel : kOrderPanels) {
    for (const ControlRow& row : panel.controls) push(row);
    for (const LadderRow& row : panel.ladders) {
      push(PictureRow(row));
      push(BoxRow(row));
    }
  }
  return all;
}
inline constexpr std::array<ControlRow, kControlCount> kControls = AllControls();

// Back-to-front drawing order, as indices into kControls: the pictures by
// rising number (a capacitor lies over the inductors it touches), then the
// labels by rising number (the unit labels over the pictures, Label9 over
// Label6), then the boxes and buttons in front of everything.
[[nodiscard]] constexpr std::array<unsigned char, kControlCount> StackingOrder() {
  std::array<unsigned char, kControlCount> order{};
  std::size_t next = 0;
  auto push_numbered = [&](auto in_layer, int last_number) {
    for (int number = 1; number <= last_number; ++number) {
      for (std::size_t i = 0; i < kControls.size(); ++i) {
        if (in_layer(kControls[i].kind) && NameNumber(kControls[i].name) == number) {
          order[next++] = static_cast<unsigned char>(i);
        }
      }
    }
  };
  push_numbered([](ControlKind k) { return k == InductorImage || k == CapacitorImage; }, 89);
  push_numbered([](ControlKind k) { return k == Label; }, kLabelCount);
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    if (kControls[i].kind == TextBox || kControls[i].kind == Button) {
      order[next++] = static_cast<unsigned char>(i);
    }
  }
  return order;
}
inline constexpr std::array<unsigned char, kControlCount> kStackingOrder = StackingOrder();

}  // namespace vornel::layout
