// Tuning constants of the content generators.
//
// The court geometry here is what the match physics relies on: a figure is
// drawn from its centre minus half its size, a blob at rest has its centre at
// y 450 and a ball at rest at y 480, so the lowest rows of both frames land on
// screen row 507, just above the floor surface at 508. Change one of these
// and the sprites float or sink.
#pragma once

namespace content {

// Screen and court, in screen pixels.
constexpr int screenWidth = 800; // the game's one mode is 800x600
constexpr int screenHeight = 600;
constexpr int floorTop = 508;        // first row of the floor surface
constexpr int netCentreX = 400;      // the net band is centred on the screen
constexpr int netWidth = 16;         // the ball bounces off a band this wide
constexpr int netTop = 288;          // top edge of the net band (H - 312)
constexpr int scoreStripBottom = 40; // names and scores sit above this row

// Blob frames, in pixels. The centre at rest is y 450: 450 - 58 + 115 = 507.
constexpr int blobFrameWidth = 75;
constexpr int blobFrameHeight = 116;
constexpr int blobFrames = 10; // frame 0 at rest, then the wobble
constexpr int blobRestCentreY = 450;

// Ball frames, in pixels. The centre at rest is y 480: 480 - 27 + 54 = 507.
// The width is odd like the blob's: both then have a middle column under
// their position, and a ball touches a blob on the right of the net exactly
// as the mirror image of one on the left (with an even ball every contact on
// the right lay a pixel further out).
constexpr int ballFrameSize = 55;
constexpr int ballFrames = 12;
constexpr double ballTurnPerFrame = 30.0; // degrees; the game adds 3 in-between turns
constexpr int ballRestCentreY = 480;

// Sound effects.
constexpr int sampleRate = 22050; // Hz; the game plays samples at their own rate

// Anti-aliasing: samples per pixel along each axis when shapes are painted.
constexpr int supersample = 4;

// The jelly blob's look (frame coordinates in pixels, shape coordinates
// normalised: u across from -1 to 1, v up from 0 at the bottom to 1 on top).
namespace blob {
constexpr double restHeight = 103.0;   // px; leaves room to stretch inside 116
constexpr double restHalfWidth = 32.0; // px; a squashed blob still fits in 75
constexpr double wobble = 0.085;       // largest squash or stretch, fraction of the height
constexpr double wobbleTurns = 1.25;   // squash-stretch cycles from frame 0 to 9
constexpr double bulge = 0.6;          // how much a squash widens the base more than the top
constexpr double waistV = 0.34;        // height of the widest row; a tall dome above
constexpr double domePower = 2.3;      // superellipse exponent of the dome (2 = ellipse)
constexpr double basePower = 4.0;      // of the base: flat where it stands on the floor
constexpr double depth = 30.0;         // px; how far the surface bulges towards the viewer
constexpr double outline = 2.2;        // px; width of the soft dark outline
} // namespace blob

// The volleyball.
namespace ball {
constexpr double radius = 27.5; // px; fills the 55 x 55 frame
constexpr double seam = 0.035;  // seam width, in units of the sphere radius
constexpr double tiltX = 38.0;  // degrees; the panel cube is tilted off every axis of
constexpr double tiltY = -27.0; // symmetry so that all twelve turned frames differ
constexpr double tiltZ = 12.0;
} // namespace ball

// The desktop icon: the blob at rest heading the ball, in a square scene
// measured in frame pixels and scaled to each icon size.
namespace icon {
constexpr double sceneSize = 132.0; // frame px across the square, a margin of 5-6 all round
constexpr double blobLeft = 10.0, blobTop = 10.0; // where the blob's 75x116 frame sits
constexpr double ballLeft = 71.0, ballTop = 5.0;  // where the ball's 55x55 frame sits
constexpr int ballFrame = 1;                     // a turn that shows all three colours
// The blob's tint (the game multiplies its grey frames by a player's colour):
// a lime jelly that stands out on light and dark desktops.
constexpr int tintRed = 120, tintGreen = 214, tintBlue = 72;
constexpr int supersample = 6; // samples per pixel along each axis; small icons need more
} // namespace icon

// The court: a beach under an afternoon sky (screen coordinates).
namespace court {
constexpr int horizon = 392;   // sea meets sky; below the net top, above the blobs' eyes
constexpr int shoreline = 441; // foam line between the sea and the far sand
constexpr double sunX = 96.0;  // upper left, where the sprites' light comes from,
constexpr double sunY = 150.0; // and clear of the name and score strip
constexpr double sunRadius = 24.0;
constexpr int clouds = 5;
constexpr int cloudTop = 64;        // no cloud reaches into the name and score strip
constexpr unsigned seed = 20240611; // any fixed value; it only has to stay the same
constexpr int meshStep = 6;         // px between the net's strings
constexpr int tapeHeight = 8;       // px of white tape along the net's top edge
} // namespace court

// The two bitmap fonts of the match and the player list.
namespace fonts {
constexpr int firstChar = 32;      // the bitmap-font loader starts at the space
constexpr int lastChar = 255;      // all of Latin-1
constexpr int perRow = 16;         // cells per row of the font picture
constexpr int matchPixelSize = 17; // DejaVu Sans Bold em in px: capitals 12 px, cells 25 px
constexpr int matchOutline = 2;    // px of dark outline around every letter
constexpr int matchShadowX = 1;    // px; the shadow falls down and right, away from the sun
constexpr int matchShadowY = 2;
constexpr int matchGradient = 16;  // fill colours from the top of the capitals to the baseline
constexpr int matchEdgeLevels = 4; // anti-aliasing steps between fill and outline
constexpr int listPixelSize = 11;  // DejaVu Sans Mono em in px: 7 px cells
constexpr int listCellHeight = 13; // rows of a list line; row 179 fills all of them
constexpr int listBaseline = 10;   // rows above the baseline
constexpr int columnBar = 179;     // the list's column separator: a full-height line
} // namespace fonts

} // namespace content
