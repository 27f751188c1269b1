/*
 * Checks that a DXDraw over a QtDrawingSurface starts hidden, asks for 257 by 425 pixels, and
 * paints the picture last flipped on the surface, not a later fill that was never flipped.
 */
#include "editor/widgets/DXDraw.h"
#include "preview/QtDrawingSurface.h"

#include <gtest/gtest.h>

using preview::QtDrawingSurface;

TEST(DXDraw, ShowsTheLastFlippedPictureOnly)
{
    QtDrawingSurface s;
    editor::DXDraw widget(&s);
    EXPECT_EQ(widget.objectName(), "DXDraw");
    EXPECT_EQ(widget.minimumSizeHint(), QSize(257, 425));
    widget.resize(widget.minimumSizeHint());
    EXPECT_TRUE(widget.isHidden());
    s.fill(0x0000FF);
    s.flip();
    s.fill(0xFF0000); // not flipped: never shown
    const QImage shown = widget.grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(shown.pixelColor(256, 424), QColor(0, 0, 255));
}
