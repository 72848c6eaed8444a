// The library's own artwork: the pictures of the standard buttons (OK, Cancel, Yes, No, Help) and the
// four message symbols. "None" pixels let the button face show through.
#include "bwcc/bwcc_internal.h"

namespace bwcc {

namespace {

// 20 x 16, drawn above the button's word.
const char* const kOkGlyph[] = {
    "20 16 3 1",
    ". c None",
    "g c #00C000",
    "G c #006000",
    "................GG..",
    "...............GggG.",
    "..............GggggG",
    ".............GgggggG",
    "............GgggggG.",
    "...........GgggggG..",
    ".GGGG.....GgggggG...",
    ".GggGG...GGggggG....",
    "GggggGG.GGggggG.....",
    ".GggggGGGggggG......",
    ".GGggggGggggG.......",
    "..GGgggggggGG.......",
    "...GGgggggGG........",
    "....GGgggGG.........",
    ".....GGgGG..........",
    ".......G............",
};

// The header string gives width, height, number of colours and characters per pixel, so "20 16 3
// 1" promises three colour lines and then sixteen rows of twenty characters. The parser is handed
// a bare pointer and can't see where the array ends, so the header must change along with any
// added or removed string. Drawn disabled, both reds count as dark (pure red weighs 255 * 30 =
// 7650, under the 19200 limit in DrawPicture), so the cross becomes one flat silhouette. Its
// bottom row is inked, so the highlight copy reaches one pixel below the 16 that PictureSize
// reports.
const char* const kCancelGlyph[] = {
    "20 16 3 1",
    ". c None",
    "r c #FF0000",
    "R c #800000",
    "..RRRR........RRRR..",
    "..RrrRR......RRrrR..",
    ".RrrrrRR....RRrrrrR.",
    "..RrrrrRR..RRrrrrR..",
    "..RRrrrrrRRrrrrrRR..",
    "...RRrrrrrrrrrrRR...",
    ".....RrrrrrrrrR.....",
    "......RrrrrrrR......",
    "......RrrrrrrR......",
    ".....RrrrrrrrrR.....",
    "...RRrrrrrrrrrrRR...",
    "..RRrrrrrRRrrrrrRR..",
    "..RrrrrRR..RRrrrrR..",
    ".RrrrrRR....RRrrrrR.",
    "..RrrRR......RRrrR..",
    "..RRRR........RRRR..",
};

// The white disc is opaque, unlike the "None" pixels around it, so an enabled button shows white
// behind the tick and not its own face. Disabled, white weighs 255 * 100 = 25500 and is skipped as
// light, which leaves the green ring and the tick standing on the face. A fourth colour makes the
// header's third number 4 here.
const char* const kYesGlyph[] = {
    "20 16 4 1",
    ". c None",
    "w c #FFFFFF",
    "g c #00C000",
    "G c #006000",
    ".........GG.........",
    "......GGGwwGGG......",
    ".....GwwwwwwwwG.....",
    "....GwwwwwwwwwgG....",
    "...GwwwwwwwwwgggG...",
    "...GwwwwwwwwggggG...",
    "...GwwwwwwwggggwG...",
    "..GwwgwwwwggggwwwG..",
    "..GwgggwwwgggwwwwG..",
    "...GwgggwgggwwwwG...",
    "...GwwgggggwwwwwG...",
    "...GwwwgggwwwwwwG...",
    "....GwwwggwwwwwG....",
    ".....GwwwwwwwwG.....",
    "......GGGwwGGG......",
    ".........GG.........",
};

// The stroke runs from the upper left to the lower right and joins the ring at both ends,
// splitting the white field in two. Those white halves are what keeps the sign readable when
// disabled: the two reds both turn into the shadow colour, and only the skipped white separates
// the stroke from the ring.
const char* const kNoGlyph[] = {
    "20 16 4 1",
    ". c None",
    "w c #FFFFFF",
    "r c #FF0000",
    "R c #800000",
    ".........RR.........",
    "......RrrrrrrR......",
    ".....RrrrrrrrrR.....",
    "....RrrwwwwwwrrR....",
    "...RrrrrwwwwwwrrR...",
    "...rrwrrrwwwwwwrr...",
    "...rrwwrrrwwwwwrr...",
    "..RrrwwwrrrwwwwrrR..",
    "..RrrwwwwrrrwwwrrR..",
    "...rrwwwwwrrrwwrr...",
    "...rrwwwwwwrrrwrr...",
    "...RrrwwwwwwrrrrR...",
    "....RrrwwwwwwrrR....",
    ".....RrrrrrrrrR.....",
    "......RrrrrrrR......",
    ".........RR.........",
};

// The row without ink keeps the hook apart from the dot. In the disabled look both blues are dark,
// and the highlight copy of the hook's last row, columns 8 to 11, falls into this gap at columns 9
// to 12; without the gap the two parts would merge into one shape.
const char* const kHelpGlyph[] = {
    "20 16 3 1",
    ". c None",
    "b c #0000FF",
    "B c #000080",
    "........BBBB........",
    "......BBbbbbBB......",
    ".....BbbbbbbbbB.....",
    "....BbbbBBBBbbbB....",
    "....BbbB....BbbB....",
    "....BBB.....BbbB....",
    "...........BbbbB....",
    "..........BbbbB.....",
    ".........BbbbB......",
    "........BbbbB.......",
    "........BbbB........",
    "........BBBB........",
    "....................",
    "........BBBB........",
    "........BbbB........",
    "........BBBB........",
};

// 32 x 32, drawn in the middle of a BBS_BITMAP control.
const char* const kStopSymbol[] = {
    "32 32 4 1",
    ". c None",
    "w c #FFFFFF",
    "r c #FF0000",
    "R c #800000",
    "................................",
    "................................",
    ".........RRRRRRRRRRRRRR.........",
    "........RRwwwwwwwwwwwwRR........",
    ".......RRwrrrrrrrrrrrrwRR.......",
    "......RRwrrrrrrrrrrrrrrwRR......",
    ".....RRwrrrrrrrrrrrrrrrrwRR.....",
    "....RRwrrrrrrrrrrrrrrrrrrwRR....",
    "...RRwrrrrrrrrrrrrrrrrrrrrwRR...",
    "..RRwrrrrrrrrrrrrrrrrrrrrrrwRR..",
    "..RwrrrrrrrrrrrrrrrrrrrrrrrrwR..",
    "..RwrrrrrrrrrrrrrrrrrrrrrrrrwR..",
    "..RwrrrrrrrrrrrrrrrrrrrrrrrrwR..",
    "..RwrrrwwwwwwwwwwwwwwwwwwrrrwR..",
    "..RwrrrwwwwwwwwwwwwwwwwwwrrrwR..",
    "..RwrrrwwwwwwwwwwwwwwwwwwrrrwR..",
    "..RwrrrwwwwwwwwwwwwwwwwwwrrrwR..",
    "..RwrrrwwwwwwwwwwwwwwwwwwrrrwR..",
    "..RwrrrwwwwwwwwwwwwwwwwwwrrrwR..",
    "..RwrrrrrrrrrrrrrrrrrrrrrrrrwR..",
    "..RwrrrrrrrrrrrrrrrrrrrrrrrrwR..",
    "..RwrrrrrrrrrrrrrrrrrrrrrrrrwR..",
    "..RRwrrrrrrrrrrrrrrrrrrrrrrwRR..",
    "...RRwrrrrrrrrrrrrrrrrrrrrwRR...",
    "....RRwrrrrrrrrrrrrrrrrrrwRR....",
    ".....RRwrrrrrrrrrrrrrrrrwRR.....",
    "......RRwrrrrrrrrrrrrrrwRR......",
    ".......RRwrrrrrrrrrrrrwRR.......",
    "........RRwwwwwwwwwwwwRR........",
    ".........RRRRRRRRRRRRRR.........",
    "................................",
    "................................",
};

// The outermost rows and columns are left empty, so the highlight copy of a disabled symbol,
// shifted one pixel down and right, still fits in the 32 x 32 area: ink ends at index 30 and its
// copy at 31. The teal disc weighs 128 * 59 + 128 * 11 = 8960 and turns to shadow, while the white
// question mark is left out of it.
const char* const kQuestionSymbol[] = {
    "32 32 4 1",
    ". c None",
    "w c #FFFFFF",
    "B c #000080",
    "c c #008080",
    "................................",
    "...........BBBBBBBBBB...........",
    "........BBBccccccccccBBB........",
    ".......BBccccccccccccccBB.......",
    "......BBccccccccccccccccBB......",
    ".....BcccccccwwwwwwcccccccB.....",
    "....BccccccccwwwwwwccccccccB....",
    "...BBccccccwwwwccwwwwccccccBB...",
    "..BBcccccccwwwwccwwwwcccccccBB..",
    "..BccccccwwwwccccccwwwwccccccB..",
    "..BccccccwwwwccccccwwwwccccccB..",
    ".BcccccccccccccccccwwwwcccccccB.",
    ".BcccccccccccccccccwwwwcccccccB.",
    ".BcccccccccccccccwwwwcccccccccB.",
    ".BcccccccccccccccwwwwcccccccccB.",
    ".BcccccccccccccwwwwcccccccccccB.",
    ".BcccccccccccccwwwwcccccccccccB.",
    ".BcccccccccccccwwwwcccccccccccB.",
    ".BcccccccccccccwwwwcccccccccccB.",
    ".BcccccccccccccwwwwcccccccccccB.",
    ".BcccccccccccccwwwwcccccccccccB.",
    "..BccccccccccccccccccccccccccB..",
    "..BccccccccccccccccccccccccccB..",
    "..BBcccccccccccwwwwcccccccccBB..",
    "...BBccccccccccwwwwccccccccBB...",
    "....BccccccccccwwwwccccccccB....",
    ".....BcccccccccwwwwcccccccB.....",
    "......BBccccccccccccccccBB......",
    ".......BBccccccccccccccBB.......",
    "........BBBccccccccccBBB........",
    "...........BBBBBBBBBB...........",
    "................................",
};

// Yellow weighs 255 * 30 + 255 * 59 = 22695, above the 19200 limit, so a disabled sign keeps only
// its black outline and mark. A darker yellow such as #C0C000 would weigh 17088, count as dark and
// swallow the mark in a solid triangle.
const char* const kExclamationSymbol[] = {
    "32 32 3 1",
    ". c None",
    "k c #000000",
    "y c #FFFF00",
    "................................",
    "...............kk...............",
    "...............kk...............",
    "..............kkkk..............",
    "..............kyyk..............",
    ".............kkyykk.............",
    ".............kyyyyk.............",
    "............kkyyyykk............",
    "............kyyyyyyk............",
    "...........kkyyyyyykk...........",
    "...........kyykkkkyyk...........",
    "..........kkyykkkkyykk..........",
    "..........kyyykkkkyyyk..........",
    ".........kkyyykkkkyyykk.........",
    ".........kyyyykkkkyyyyk.........",
    "........kkyyyykkkkyyyykk........",
    "........kyyyyykkkkyyyyyk........",
    ".......kkyyyyykkkkyyyyykk.......",
    ".......kyyyyyyykkyyyyyyyk.......",
    "......kkyyyyyyykkyyyyyyykk......",
    "......kyyyyyyyykkyyyyyyyyk......",
    ".....kkyyyyyyyykkyyyyyyyykk.....",
    ".....kyyyyyyyyyyyyyyyyyyyyk.....",
    "....kkyyyyyyyyyyyyyyyyyyyykk....",
    "....kyyyyyyyyykkkkyyyyyyyyyk....",
    "...kkyyyyyyyyykkkkyyyyyyyyykk...",
    "...kyyyyyyyyyykkkkyyyyyyyyyyk...",
    "..kkyyyyyyyyyykkkkyyyyyyyyyykk..",
    "..kyyyyyyyyyyyyyyyyyyyyyyyyyyk..",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    "................................",
    "................................",
};

// The letter is white on a blue disc, so the disabled look is reversed from that of the
// exclamation sign: the disc is filled with shadow and the letter is the part left unpainted,
// edged by the highlight copy.
const char* const kInformationSymbol[] = {
    "32 32 4 1",
    ". c None",
    "w c #FFFFFF",
    "b c #0000FF",
    "B c #000080",
    "................................",
    "...........BBBBBBBBBB...........",
    "........BBBbbbbbbbbbbBBB........",
    ".......BBbbbbbbbbbbbbbbBB.......",
    "......BBbbbbbbbbbbbbbbbbBB......",
    ".....BbbbbbbbbbbbbbbbbbbbbB.....",
    "....BbbbbbbbbbbwwwwbbbbbbbbB....",
    "...BBbbbbbbbbbbwwwwbbbbbbbbBB...",
    "..BBbbbbbbbbbbbwwwwbbbbbbbbbBB..",
    "..BbbbbbbbbbbbbwwwwbbbbbbbbbbB..",
    "..BbbbbbbbbbbbbbbbbbbbbbbbbbbB..",
    ".BbbbbbbbbbbbbbbbbbbbbbbbbbbbbB.",
    ".BbbbbbbbbbbbwwwwwwbbbbbbbbbbbB.",
    ".BbbbbbbbbbbbwwwwwwbbbbbbbbbbbB.",
    ".BbbbbbbbbbbbbbwwwwbbbbbbbbbbbB.",
    ".BbbbbbbbbbbbbbwwwwbbbbbbbbbbbB.",
    ".BbbbbbbbbbbbbbwwwwbbbbbbbbbbbB.",
    ".BbbbbbbbbbbbbbwwwwbbbbbbbbbbbB.",
    ".BbbbbbbbbbbbbbwwwwbbbbbbbbbbbB.",
    ".BbbbbbbbbbbbbbwwwwbbbbbbbbbbbB.",
    ".BbbbbbbbbbbbbbwwwwbbbbbbbbbbbB.",
    "..BbbbbbbbbbbbbwwwwbbbbbbbbbbB..",
    "..BbbbbbbbbbbbbwwwwbbbbbbbbbbB..",
    "..BBbbbbbbbbbbbwwwwbbbbbbbbbBB..",
    "...BBbbbbbbbbwwwwwwwwbbbbbbBB...",
    "....BbbbbbbbbwwwwwwwwbbbbbbB....",
    ".....BbbbbbbbbbbbbbbbbbbbbB.....",
    "......BBbbbbbbbbbbbbbbbbBB......",
    ".......BBbbbbbbbbbbbbbbBB.......",
    "........BBBbbbbbbbbbbBBB........",
    "...........BBBBBBBBBB...........",
    "................................",
};

}  // namespace

// The returned pointer refers to a static array, so it stays valid for the whole run and callers
// must not free it. Parsed uses that address as its cache key, so each picture is parsed once
// however often its id is asked for.
const char* const* StandardGlyph(int id) {
  switch (id) {
    case IDOK: return kOkGlyph;
    case IDCANCEL: return kCancelGlyph;
    case IDYES: return kYesGlyph;
    case IDNO: return kNoGlyph;
    case IDHELP: return kHelpGlyph;
    // A null picture is a normal answer: PictureSize turns it into 0 x 0, and DrawPicture returns
    // false without drawing.
    default: return nullptr;
  }
}

// Handles the same five ids as StandardGlyph, help included. Keep the two switches in step, or a
// button gets a picture without a word or the reverse. The words carry no '&'; WordWithMnemonic
// adds it from the control's own text, so "Cancel" with the mnemonic n becomes "Ca&ncel".
const char* StandardWord(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case IDHELP: return "Help";
    // WordWithMnemonic accepts this null and returns an empty string, but building a std::string
    // straight from it would be undefined behaviour.
    default: return nullptr;
  }
}

// A separate lookup from StandardGlyph because the sizes differ: these pictures are 32 x 32, the
// button glyphs 20 x 16. An id known to one switch yields null from the other unless it is listed
// in both.
const char* const* SymbolPicture(int id) {
  switch (id) {
    case IDSTOP: return kStopSymbol;
    case IDQUESTION: return kQuestionSymbol;
    case IDEXCLAMATION: return kExclamationSymbol;
    case IDINFORMATION: return kInformationSymbol;
    default: return nullptr;
  }
}

}  // namespace bwcc
