/*
 * Tests SetDefaultApplication on a mimeapps.list in a fresh temporary folder, setting "a/x" and
 * "b/y" to e.desktop. Each case gives the file's text before, or null for no file, and the exact
 * text expected after.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/desktop_types.h"
#include "tests/libutil/test_folder.h"

TEST(DesktopTypes, DefaultApplicationsAreSetInTheirGroupKeepingEveryOtherLine) {
  struct Case {
    const char* Before;  // null: no file
    const char* After;
  };
  // In the fourth case, a/x joins the first group while b/y is rewritten in the later group where
  // it already stood. The keyless "=odd" line stays.
  const Case cases[] = {
      {nullptr, "[Default Applications]\na/x=e.desktop\nb/y=e.desktop\n"},
      {"", "[Default Applications]\na/x=e.desktop\nb/y=e.desktop\n"},
      {"[Added Associations]\na/x=o.desktop",
       "[Added Associations]\na/x=o.desktop\n\n[Default Applications]\na/x=e.desktop\nb/y=e.desktop\n"},
      {"[Default Applications]\n=odd\n\n[Default Applications]\nb/y=o.desktop;\n",
       "[Default Applications]\n=odd\na/x=e.desktop\n\n[Default Applications]\nb/y=e.desktop\n"},
      {"[Default Applications]\n", "[Default Applications]\na/x=e.desktop\nb/y=e.desktop\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path.empty());
    if (c.Before) folder.Write("mimeapps.list", c.Before);
    ASSERT_TRUE(SetDefaultApplication(folder / "mimeapps.list", {"a/x", "b/y"}, "e.desktop")) << c.After;
    EXPECT_EQ(folder.Read("mimeapps.list"), c.After);
  }
}
