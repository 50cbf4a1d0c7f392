/*
 * Checks on a headless game that LoadMesh keeps every mesh it returns in the game's Meshes list,
 * in load order. That includes the empty mesh it returns for a missing file. It also checks that
 * the device reset leaves the expected view and projection transforms. The second test fetches
 * both matrices, multiplies them, and maps chosen world points to screen coordinates to check the
 * camera.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "libgame/graphic.h"
#include "libgame/mesh.h"
#include "test_brakel_fixture.h"
#include "tests/libgame/test_mesh_files.h"

namespace {

TEST(LoadersMeshes, LoadMeshKeepsEveryMeshFromTheModelFolder) {
  HeadlessGame run;
  CBrakel& game = *Game;
  EXPECT_TRUE(game.Meshes.empty()) << "the game loads no mesh";

  const std::filesystem::path folder = std::filesystem::path(run.Folder.GetPath()) / "model";
  std::filesystem::create_directories(folder);
  meshtest::X_CUBE cube;
  // LoadMesh is later given only the bare name "Cube", so the check depends on it finding
  // model/Cube.x under the run folder written here.
  std::ofstream(folder / "Cube.x", std::ios::binary) << meshtest::TextCube(cube);

  CMesh* mesh = game.LoadMesh("Cube");
  ASSERT_NE(mesh, nullptr);
  EXPECT_NE(mesh->GetMesh(), nullptr);
  CMesh* missing = game.LoadMesh("Missing");
  ASSERT_NE(missing, nullptr) << "an empty mesh, as every loader returns";
  EXPECT_EQ(missing->GetMesh(), nullptr);
  // The missing mesh is stored too, so the list grows by one per call whether or not a file was
  // found.
  ASSERT_EQ(game.Meshes.size(), 2u);
  EXPECT_EQ(game.Meshes[0].get(), mesh);
  EXPECT_EQ(game.Meshes[1].get(), missing);
  EXPECT_TRUE(run.Runner.Step()) << "the game runs on with meshes kept";
}

// The game's device reset leaves the view and projection its meshes would be drawn under: looking down
// from (50, 100, -50) with +z up the screen, 200 units across, depth from 1 to 1000.
TEST(LoadersMeshes, ResetDeviceSetsTheGamesViewAndProjection) {
  HeadlessGame run;
  IDirect3DDevice9* device = Game->GetGraphic()->GetDevice();
  D3DMATRIX view{}, projection{};
  ASSERT_EQ(device->GetTransform(D3DTS_VIEW, &view), D3D_OK);
  ASSERT_EQ(device->GetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
  // Points are row vectors, as in Direct3D: point times view times projection. Only x, y and z are
  // kept and nothing is divided by w, so the expected values hold only while w stays 1.
  auto project = [&](float x, float y, float z) {
    D3DMATRIX both{};
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) both.m[i][j] += view.m[i][k] * projection.m[k][j];
      }
    }
    return std::array<float, 3>{x * both.m[0][0] + y * both.m[1][0] + z * both.m[2][0] + both.m[3][0],
                                x * both.m[0][1] + y * both.m[1][1] + z * both.m[2][1] + both.m[3][1],
                                x * both.m[0][2] + y * both.m[1][2] + z * both.m[2][2] + both.m[3][2]};
  };
  // (50, 0, -50) lies 100 units straight below the eye, so it lands at the centre with depth (100
  // - 1) / (1000 - 1).
  const auto centre = project(50, 0, -50);
  EXPECT_NEAR(centre[0], 0, 1e-5f);
  EXPECT_NEAR(centre[1], 0, 1e-5f);
  EXPECT_NEAR(centre[2], 99.0f / 999.0f, 1e-5f);
  const auto corner = project(150, 99, 50);  // right edge, top edge, one unit before the eye's near plane
  // x = 150 is 100 units right of the eye, half the 200-unit width, so it maps to 1. Likewise z =
  // 50 maps to 1 up the screen.
  EXPECT_NEAR(corner[0], 1, 1e-5f);
  EXPECT_NEAR(corner[1], 1, 1e-5f);
  EXPECT_NEAR(corner[2], 0, 1e-5f);
}

}  // namespace
