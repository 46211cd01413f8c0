// The handwriting recogniser: strokes and glyphs in normal form, the matching methods
// (point distance, dynamic time warping, Legendre series), stored glyph sets and the
// graphics that draw strokes.
#pragma once

#include "src/glyphs/engine/cap_stretch_stroke_graphic.h"
#include "src/glyphs/engine/glyph.h"
#include "src/glyphs/engine/glyph_display.h"
#include "src/glyphs/engine/glyph_match.h"
#include "src/glyphs/engine/glyph_set.h"
#include "src/glyphs/engine/glyph_set_loader.h"
#include "src/glyphs/engine/legendre_matching_method.h"
#include "src/glyphs/engine/legendre_series.h"
#include "src/glyphs/engine/legendre_sobolev_series.h"
#include "src/glyphs/engine/matching_method.h"
#include "src/glyphs/engine/repeat_stroke_graphic.h"
#include "src/glyphs/engine/sqr_distance_dtw_matching_method.h"
#include "src/glyphs/engine/sqr_distance_matching_method.h"
#include "src/glyphs/engine/sqr_dtw_matching_memory_cost_method.h"
#include "src/glyphs/engine/sqr_memory_matching_method.h"
#include "src/glyphs/engine/stroke.h"
#include "src/glyphs/engine/stroke_graphic.h"
#include "src/glyphs/engine/stroke_match.h"
#include "src/glyphs/engine/stroke_to_stroke_matching_method.h"
