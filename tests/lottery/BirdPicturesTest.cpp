/*
 * Builds every walking and running pose of the bird and checks that there are nine pictures, each
 * 32 by 32 with transparent corners, each holding more than 150 pixels that are fully opaque and
 * drawn from the 16-colour palette, and no two of them alike.
 */
#include "lottery/BirdPictures.h"
#include "shell/Palette.h"

#include <QImage>
#include <gtest/gtest.h>
#include <set>
#include <vector>

TEST(BirdPictures, NineDistinctSixteenColourPicturesOnATransparentGround)
{
    std::vector<QImage> pictures;
    for (int pose = 0; pose < kWalkingPoses; ++pose)
        pictures.push_back(WalkingBird(pose));
    for (int pose = 0; pose < kRunningPoses; ++pose)
        pictures.push_back(RunningBird(pose));
    ASSERT_EQ(pictures.size(), 9u);

    std::set<QRgb> palette;
    for (int i = 0; i < 16; ++i)
        palette.insert(ToQColor(PaletteColour(i)).rgb());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QImage& picture = pictures[i];
        EXPECT_EQ(picture.size(), QSize(32, 32));
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << i;
        EXPECT_EQ(qAlpha(picture.pixel(0, 31)), 0) << i;
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = picture.pixel(x, y);
                if (qAlpha(p) == 0)
                    continue;
                ++opaque;
                EXPECT_EQ(qAlpha(p), 255) << i;
                // The alpha is forced to full before the lookup because the set holds
                // QColor::rgb() values, which always carry an opaque alpha.
                EXPECT_TRUE(palette.count(p | 0xFF000000u)) << "picture " << i << " at " << x << "," << y;
            }
        EXPECT_GT(opaque, 150) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(picture, pictures[j]) << i << " and " << j;
    }
}
