// What the parameter page does to the project when parameters arrive or a value is entered.
#include <gtest/gtest.h>

#include "parameters/ParameterPageRules.h"
#include "project/ParameterTable.h"

using namespace fv;
using namespace fv::parameters;

namespace {

// Reading parameters into a comparison ends it: the page lists all kUsedRowCount rows again and
// the view returns to row 0.
TEST(ParameterPageRules, ReadTurnsAComparisonIntoAParameterProjectFromTheTop) {
  ProjectData project;
  LoadParameterCatalogue(project);
  project.CompareDocument = true;
  project.ParameterRowCount = 12;
  Navigation view{30, 4};
  AfterParametersRead(project, view);
  EXPECT_FALSE(project.CompareDocument);
  EXPECT_EQ(project.ParameterRowCount, kUsedRowCount);
  EXPECT_EQ(view.Selected(), 0);
}

// Outside a comparison the view stays where it was: Top 30 plus cursor 4 keeps row 34 selected.
TEST(ParameterPageRules, ReadKeepsTheViewOfAParameterProject) {
  ProjectData project;
  LoadParameterCatalogue(project);
  Navigation view{30, 4};
  AfterParametersRead(project, view);
  EXPECT_EQ(view.Selected(), 34);
}

// AfterParametersLoaded leaves settings loaded from a file as they are.
TEST(ParameterPageRules, LoadKeepsTheLoadedSettings) {
  ProjectData project;
  LoadParameterCatalogue(project);
  project.ParameterTable[3][0].Setting = 4321;
  AfterParametersLoaded(project);
  EXPECT_EQ(project.ParameterTable[3][0].Setting, 4321);
}

// 15-06 has its own not-editable text, 6020, while the other such rows share 6019. An online write
// of 15-06 is skipped at 0 but sent at 1110, and other rows are sent even at 0.
TEST(ParameterPageRules, Parameter15_06) {
  EXPECT_EQ(NotEditableTextId(15, 6), 6020);
  EXPECT_EQ(NotEditableTextId(13, 0), 6019);
  EXPECT_EQ(NotEditableTextId(15, 1), 6019);
  EXPECT_FALSE(SendsOnlineWrite(15, 6, 0));
  EXPECT_TRUE(SendsOnlineWrite(15, 6, 1110));
  EXPECT_TRUE(SendsOnlineWrite(0, 0, 0));
}

// Storing an entry offline sets the row's setting and marks the project modified.
TEST(ParameterPageRules, OfflineEntryModifiesTheProject) {
  ProjectData project;
  StoreEnteredValue(project, 1, 2, 77);
  EXPECT_EQ(project.ParameterTable[1][2].Setting, 77);
  EXPECT_TRUE(project.ProjectModified);
}

}  // namespace
