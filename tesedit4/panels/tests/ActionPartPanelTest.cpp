#include "PanelFixture.h"

#include "panels/EditorActionPartProperties.h"
#include "window/TesComboBox.h"

#include <gtest/gtest.h>

namespace {

class ActionPartPanelTest : public PanelTest {};

TEST_F(ActionPartPanelTest, Builds) {
    EditorActionPartProperties panel;
    EXPECT_TRUE(panel.IsRegistered(panel.GetCommandBox()));
}

} // namespace
