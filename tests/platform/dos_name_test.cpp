#include "platform/dos_name.h"

#include <gtest/gtest.h>

namespace tesselin::platform {
namespace {

TEST(DosName, PlainNames) {
  for (const char* name : {"FTEST", "a", "ABCDEFGH", "NAME.SYM", "NAME.M1", "X.ABC", "!#$%&'(", ")@^`{}~_", "-",
                           "\x83\x5c\x83\x74\x83\x67",  // ソフト: second bytes 5C ("\") and 74
                           "\x95\x5c", "\xb6\xc5", "CONSOLE", "COM0", "LPT10", "COM1X"}) {
    EXPECT_TRUE(IsPlainDosName(name)) << name;
  }
}

TEST(DosName, RefusedNames) {
  for (const char* name :
       {"",          "A?B",  "A*",   "A\\B",  "A/B", "C:",  "A\"B",    "A<B",       "A>B",       "A|B",   "A B",
        "A\tB",      "A\r",  "A+B",  "A,B",   "A;B", "A=B", "A[B]",    "ABCDEFGHI", "NAME.ABCD", "A.B.C", ".SYM",
        "NAME.",
        "\x82",       // a lead byte without its second byte
        "A\x82\x20",  // a lead byte before a blank
        "\x80",      "\xa0", "\xfd", "A\x7f", "CON", "con", "PRN.SYM", "AUX",       "NUL.M01",   "COM1",  "LPT9.UPL"}) {
    EXPECT_FALSE(IsPlainDosName(name)) << name;
  }
}

}  // namespace
}  // namespace tesselin::platform
