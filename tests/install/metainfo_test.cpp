// The installed AppStream metainfo: valid for appstreamcli, named after its component, and
// pointing at the desktop entry and the icon installed beside it.
#include <gtest/gtest.h>

#include <string>

#include "tests/install/installed_tree.h"

namespace {

#if GLYPHCRAFT_WINDOW_FRONT

using install_test::InstalledTree;
using install_test::RunSystemProgram;

TEST(Metainfo, IsValidAndNamesItsComponentTheDesktopEntryAndTheIcon) {
  InstalledTree tree("/usr");
  ASSERT_EQ(tree.result().exit_code, 0) << tree.result().err;
  const std::string metainfo = tree.Path(install_test::MetainfoFile());
  test_support::ProcessResult validated =
      RunSystemProgram(tree.dir(), {"appstreamcli", "validate", "--no-net", metainfo});
  ASSERT_NE(validated.exit_code, 127) << "appstreamcli is not installed";
  EXPECT_EQ(validated.exit_code, 0) << validated.out << validated.err;
  // The whole tree: the desktop entry the launchable names is there and valid too.
  test_support::ProcessResult tree_validated = RunSystemProgram(
      tree.dir(), {"appstreamcli", "validate-tree", "--no-net", tree.dir().File("stage")});
  EXPECT_EQ(tree_validated.exit_code, 0) << tree_validated.out << tree_validated.err;

  const std::string text = test_support::ReadFile(metainfo);
  const std::string id = install_test::kAppstreamId;
  EXPECT_NE(text.find("<id>" + id + "</id>"), std::string::npos) << text;
  EXPECT_NE(text.find("<launchable type=\"desktop-id\">glyphcraft.desktop</launchable>"),
            std::string::npos);
  EXPECT_TRUE(test_support::FileExists(tree.Path("share/applications/glyphcraft.desktop")));
  EXPECT_NE(text.find("<icon type=\"stock\">glyphcraft</icon>"), std::string::npos);
  EXPECT_TRUE(
      test_support::FileExists(tree.Path("share/icons/hicolor/64x64/apps/glyphcraft.png")));
}

#endif

}  // namespace
