#include "engine/sdl/scene_renderer.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"

namespace engine::sdl {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color Color8(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// The rectangle of size `content` fitted inside `box`, centred, keeping its aspect ratio.
Rect FitInside(const Rect& box, Vector2 content) {
  if (content.x <= 0 || content.y <= 0 || box.width <= 0 || box.height <= 0) return box;
  float k = std::min(box.width / content.x, box.height / content.y);
  Vector2 size = content * k;
  Vector2 c = box.center();
  return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

// Where a block of `size` sits inside `box` for an alignment (local units, y up).
Vector2 AlignedOrigin(const Rect& box, Vector2 size, TextAlign align) {
  int column = 1, row = 1;  // 0 left / top, 1 centre, 2 right / bottom
  switch (align) {
    case TextAlign::TopLeft:
      column = 0;
      row = 0;
      break;
    case TextAlign::Top:
      row = 0;
      break;
    case TextAlign::TopRight:
      column = 2;
      row = 0;
      break;
    case TextAlign::Left:
      column = 0;
      break;
    case TextAlign::Center:
      break;
    case TextAlign::Right:
      column = 2;
      break;
    case TextAlign::BottomLeft:
      column = 0;
      row = 2;
      break;
    case TextAlign::Bottom:
      row = 2;
      break;
    case TextAlign::BottomRight:
      column = 2;
      row = 2;
      break;
  }
  float x = column == 0 ? box.x : column == 1 ? box.center().x - size.x * 0.5f : box.xMax() - size.x;
  float y = row == 0 ? box.yMax() - size.y : row == 1 ? box.center().y - size.y * 0.5f : box.y;
  return {x, y};
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }
long Area(const SDL_Rect& r) { return Empty(r) ? 0 : static_cast<long>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Intersects(const SDL_Rect& a, const SDL_Rect& b) { return !Empty(Intersection(a, b)); }

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return !Empty(outer) && inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

bool Same(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Every pixel a shape within [x0, x1) × [y0, y1) may touch, with a pixel to spare for rounding.
SDL_Rect OuterPixels(float x0, float y0, float x1, float y1) {
  int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
  int r = static_cast<int>(std::ceil(x1)) + 1, b = static_cast<int>(std::ceil(y1)) + 1;
  return {l, t, r - l, b - t};
}

// The pixels a rectangle surely paints whole.
SDL_Rect InnerPixels(const SDL_FRect& f) {
  int l = static_cast<int>(std::ceil(f.x)) + 1, t = static_cast<int>(std::ceil(f.y)) + 1;
  int r = static_cast<int>(std::floor(f.x + f.w)) - 1, b = static_cast<int>(std::floor(f.y + f.h)) - 1;
  return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

// FNV-1a, fed field by field.
class Hasher {
 public:
  void Bytes(const void* data, std::size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 1099511628211ull;
    }
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  std::uint64_t hash() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

// One thing to paint, with all that decides its pixels.
struct SceneRenderer::Command {
  enum class Kind { Fill, Copy, Geometry } kind = Kind::Fill;
  std::uintptr_t owner = 0;  // the graphic and the part of it, to find it again next frame
  CachedTexture texture;     // Copy; Geometry: empty for plain colours
  SDL_Rect source{0, 0, 0, 0};
  SDL_FRect dest{0, 0, 0, 0};
  double angle = 0.0;
  SDL_FPoint pivot{0, 0};  // a part of a picture turns about its centre: from the destination's top left
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Color color{255, 255, 255, 255};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_Rect bounds{0, 0, 0, 0};  // every pixel it may touch
  SDL_Rect covers{0, 0, 0, 0};  // pixels it paints opaque whatever lies below
  // Whether its pixels stay the same when only a part of it is painted. A scaled copy does
  // not: SDL works out the part of the source from the clipped destination.
  bool clipExact = true;
  std::uint64_t hash = 0;

  void Seal() {
    Hasher h;
    h.Value(kind);
    h.Value(texture.serial);
    h.Value(source);
    h.Value(dest);
    h.Value(angle);
    h.Value(pivot);
    h.Value(flip);
    h.Value(color);
    h.Value(blend);
    h.Bytes(vertices.data(), vertices.size() * sizeof(SDL_Vertex));
    h.Bytes(indices.data(), indices.size() * sizeof(int));
    hash = h.hash();
  }
};

// The drawn size of each graphic over the frames. A graphic drawn for the first time, or
// at a size that has held for a few frames, is drawn from an exact raster; one whose size
// keeps changing (a breathing mascot) from a rounded one, so that it is not rasterised anew
// every frame.
class SceneRenderer::Sizes {
 public:
  bool Steady(const Graphic& graphic, Vector2 pixels) {
    Vector2 size{std::round(std::fabs(pixels.x)), std::round(std::fabs(pixels.y))};
    auto [it, added] = seen_.try_emplace(&graphic);
    Seen& s = it->second;
    if (!added && s.frame != frame_) {
      if (s.size == size) {
        ++s.steadyFrames;
      } else {
        s.steadyFrames = 0;
        s.changing = s.moved = true;
      }
      if (s.steadyFrames >= kSteadyFrames) s.changing = false;
    }
    s.size = size;
    s.frame = frame_;
    return !s.changing;
  }
  // Whether the graphic's size has changed since it was first drawn.
  bool Moved(const Graphic& graphic) const {
    auto it = seen_.find(&graphic);
    return it != seen_.end() && it->second.moved;
  }
  // Drawing the same frame again (a screenshot) changes nothing.
  void SetFrame(long frame) {
    if (frame == frame_) return;
    frame_ = frame;
    if (++draws_ % 256 == 0)
      std::erase_if(seen_, [&](const auto& e) { return e.second.frame < frame_ - 256; });
  }

 private:
  static constexpr int kSteadyFrames = 3;
  struct Seen {
    Vector2 size;
    long frame = 0;
    int steadyFrames = 0;
    bool changing = false;
    bool moved = false;
  };
  std::unordered_map<const Graphic*, Seen> seen_;
  long frame_ = -1;
  long draws_ = 0;
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      sprites_(renderer, kSpriteBudgetBytes, RasterDiskCache(RasterDiskCache::DefaultDirectory())),
      texts_(renderer, kTextBudgetBytes, RasterDiskCache(RasterDiskCache::DefaultDirectory())),
      sizes_(std::make_unique<Sizes>()) {}

SceneRenderer::~SceneRenderer() = default;

const std::vector<SDL_Rect>& SceneRenderer::Draw(Scene& scene, Vector2 pixels, double deadline) {
  sprites_.NextFrame();
  texts_.NextFrame();
  sizes_->SetFrame(Time::frameCount());
  SDL_Rect screen{0, 0, static_cast<int>(pixels.x), static_cast<int>(pixels.y)};
  if (!Same(screen, screen_)) full_ = true;
  screen_ = screen;
  if (full_) deadline = 0.0;  // nothing worth keeping is on the screen
  // A picture that keeps changing (a size that never settles) must not freeze the screen.
  if (deferredFrames_ >= kMaxDeferredFrames) deadline = 0.0;

  std::swap(previous_, commands_);
  commands_.clear();
  // Sprites not drawn before are rasterised together, then the frame is collected again.
  texts_.SetDeadline(deadline);
  sprites_.BeginBatch();
  Collect(scene, ScreenSpace(pixels));
  // The first frame of a new scene has now touched every texture it draws: the previous
  // scene's others go before the new scene's pictures come.
  const std::size_t loads = SceneManager::loadHistory().size();
  if (loads != collectedLoads_) {
    collectedLoads_ = loads;
    sprites_.NewScene();
    texts_.DropUnused(0);
  }
  const std::size_t made = sprites_.EndBatch(deadline);

  dirty_.clear();
  if (!sprites_.batchComplete() || texts_.deferred()) {
    std::swap(previous_, commands_);  // the screen still shows the previous frame's commands
    texts_.SetDeadline(0.0);
    ++deferredFrames_;
    return dirty_;
  }
  texts_.SetDeadline(0.0);
  deferredFrames_ = 0;
  if (made > 0) {
    commands_.clear();
    Collect(scene, ScreenSpace(pixels));
  }
  if (full_) {
    dirty_.push_back(screen_);
    full_ = false;
  } else {
    FindChanges();
    SettleDirty();
  }
  for (const SDL_Rect& area : dirty_) Paint(area);
  SDL_RenderSetClipRect(renderer_, nullptr);
  DropUnused();
  return dirty_;
}

void SceneRenderer::DropUnused() {
  const std::size_t loads = SceneManager::loadHistory().size();
  const bool newScene = loads != drawnLoads_;
  drawnLoads_ = loads;
  if (!newScene && ++draws_ % kUnusedFrames != 0) return;
  sprites_.DropUnused(newScene ? 0 : kUnusedFrames);
  texts_.DropUnused(newScene ? 0 : kUnusedFrames);
#ifdef __GLIBC__
  malloc_trim(0);  // the pixels let go go back to the system, not only to the heap
#endif
}

// --- the commands of a frame ---

void SceneRenderer::Collect(Scene& scene, const ScreenSpace& space) {
  drawnTexts_.clear();
  scene.Visit(
      [&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        Matrix2D localToWorld;
        bool haveMatrix = false;
        for (const auto& component : object.components()) {
          auto* graphic = dynamic_cast<Graphic*>(component.get());
          if (!graphic || !graphic->enabled()) continue;
          if (!haveMatrix) {
            localToWorld = object.localToWorld();
            haveMatrix = true;
          }
          if (auto* image = dynamic_cast<Image*>(graphic)) {
            AddImage(*image, localToWorld, space);
          } else if (auto* text = dynamic_cast<Text*>(graphic)) {
            AddText(*text, localToWorld, space);
          } else if (auto* mesh = dynamic_cast<MeshGraphic*>(graphic)) {
            AddMesh(*mesh, localToWorld, space);
          }
        }
      },
      false);
}

void SceneRenderer::AddImage(Image& image, const Matrix2D& localToWorld, const ScreenSpace& space) {
  Color color = image.color();
  if (color.a <= 0.0f || image.fillAmount <= 0.0f) return;
  Rect local = image.gameObject().rect();
  auto sprite = image.sprite();
  if (!sprite) {
    local.width *= std::min(1.0f, image.fillAmount);
    AddFill(image, local, localToWorld, space, color);
    return;
  }
  if (image.preserveAspect) local = FitInside(local, sprites_.NaturalSize(*sprite));
  Vector2 scale = localToWorld.ScaleFactors();
  Vector2 pixels{local.width * scale.x * space.pixelsPerUnit(),
                 local.height * scale.y * space.pixelsPerUnit()};
  const bool steady = sizes_->Steady(image, pixels);
  CachedTexture texture = sprites_.Texture(*sprite, pixels, steady, sizes_->Moved(image));
  if (!texture) return;
  if (image.fillAmount < 1.0f) {
    SDL_Rect source{0, 0, std::max(1, static_cast<int>(std::lround(texture.width * image.fillAmount))),
                    texture.height};
    local.width *= image.fillAmount;
    AddQuad(image, 0, texture, &source, local, localToWorld, space, color);
    return;
  }
  AddQuad(image, 0, texture, nullptr, local, localToWorld, space, color);
}

void SceneRenderer::AddText(Text& text, const Matrix2D& localToWorld, const ScreenSpace& space) {
  Color color = text.color();
  if (text.text().empty() || color.a <= 0.0f || text.fontSize <= 0.0f) return;
  float pixelsPerLocal = std::fabs(localToWorld.ScaleFactors().y) * space.pixelsPerUnit();
  float wanted = text.fontSize * pixelsPerLocal;
  int pixelSize = TextCache::PixelSize(wanted, sizes_->Steady(text, {wanted, wanted}));
  if (pixelSize < 2) return;
  bool outlined = text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f;
  int outlinePx =
      outlined ? std::max(1, static_cast<int>(std::lround(text.outlineWidth * pixelsPerLocal))) : 0;
  RenderedText rendered;
  if (!texts_.Render(text.text(), pixelSize, text.bold, outlinePx, text.alignment, rendered)) return;
  // A text wider than its label (a longer translation) is drawn smaller, to the label's width.
  float fontSize = text.fontSize;
  float boxWidth = text.gameObject().rect().width;
  float natural = rendered.fill.width * text.fontSize / static_cast<float>(pixelSize);
  if (boxWidth > 0.0f && natural > boxWidth) {
    float fit = boxWidth / natural;
    fontSize *= fit;
    wanted *= fit;
    pixelSize = TextCache::PixelSize(wanted, true);
    if (pixelSize < 2) return;
    if (outlined)
      outlinePx = std::max(1, static_cast<int>(std::lround(text.outlineWidth * fit * pixelsPerLocal)));
    if (!texts_.Render(text.text(), pixelSize, text.bold, outlinePx, text.alignment, rendered)) return;
  }

  // Drawn at the size rendered when that is the size asked for, scaled otherwise.
  float localPerPixel = fontSize / static_cast<float>(pixelSize);
  if (std::lround(wanted) == pixelSize) localPerPixel = 1.0f / pixelsPerLocal;
  Vector2 size{rendered.fill.width * localPerPixel, rendered.fill.height * localPerPixel};
  Vector2 origin = AlignedOrigin(text.gameObject().rect(), size, text.alignment);
  Rect fill{origin.x, origin.y, size.x, size.y};
  Vector2 a = space.ToScreen(localToWorld.MultiplyPoint({fill.x, fill.y}));
  Vector2 b = space.ToScreen(localToWorld.MultiplyPoint({fill.x + fill.width, fill.y + fill.height}));
  drawnTexts_.push_back(
      {&text, SDL_FRect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)},
       fontSize});
  if (rendered.outline) {
    float pad = rendered.outlinePad * localPerPixel;
    Rect outline{fill.x - pad, fill.y - pad, fill.width + 2 * pad, fill.height + 2 * pad};
    Color oc = text.outlineColor;
    oc.a *= color.a;
    AddQuad(text, 1, rendered.outline, nullptr, outline, localToWorld, space, oc);
  }
  AddQuad(text, 0, rendered.fill, nullptr, fill, localToWorld, space, color);
}

void SceneRenderer::AddMesh(MeshGraphic& graphic, const Matrix2D& localToWorld, const ScreenSpace& space) {
  const Mesh& mesh = graphic.mesh();
  if (mesh.triangleCount() == 0) return;
  for (int i : mesh.indices()) {
    if (i < 0 || i >= static_cast<int>(mesh.vertices().size())) return;  // a broken mesh draws nothing
  }
  Command c;
  c.kind = Command::Kind::Geometry;
  c.owner = reinterpret_cast<std::uintptr_t>(&graphic);
  c.clipExact = false;
  Color tint = graphic.color();
  c.vertices.reserve(mesh.vertices().size());
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const UIVertex& v : mesh.vertices()) {
    Vector2 p = space.ToScreen(localToWorld.MultiplyPoint(v.position.xy()));
    lo = Vector2::Min(lo, p);
    hi = Vector2::Max(hi, p);
    SDL_Color color{Byte(v.color.r / 255.0f * tint.r), Byte(v.color.g / 255.0f * tint.g),
                    Byte(v.color.b / 255.0f * tint.b), Byte(v.color.a / 255.0f * tint.a)};
    // Mesh uvs have their origin bottom-left, textures top-left.
    c.vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{v.uv.x, 1.0f - v.uv.y}});
  }
  c.indices = mesh.indices();
  if (auto sprite = graphic.mainTexture()) c.texture = sprites_.Texture(*sprite);
  c.bounds = OuterPixels(lo.x, lo.y, hi.x, hi.y);
  Push(std::move(c));
}

// Narrows a copy of a picture to the part of it that its texture holds: the source to the
// texture's pixels, the destination to match (mirrored where the copy is flipped), turning
// about the picture's centre still. False when the copy shows nothing of that part.
bool SceneRenderer::NarrowToTexture(const CachedTexture& texture, Command& c) {
  const SDL_Rect inner{texture.innerX, texture.innerY, texture.innerWidth, texture.innerHeight};
  SDL_Rect part;
  if (c.source.w <= 0 || c.source.h <= 0 || !SDL_IntersectRect(&c.source, &inner, &part)) return false;
  const float kx = c.dest.w / static_cast<float>(c.source.w);
  const float ky = c.dest.h / static_cast<float>(c.source.h);
  const float x0 = static_cast<float>(part.x - c.source.x) * kx;
  const float x1 = static_cast<float>(part.x + part.w - c.source.x) * kx;
  const float y0 = static_cast<float>(part.y - c.source.y) * ky;
  const float y1 = static_cast<float>(part.y + part.h - c.source.y) * ky;
  const SDL_FRect whole = c.dest;
  c.dest.x = (c.flip & SDL_FLIP_HORIZONTAL) ? whole.x + whole.w - x1 : whole.x + x0;
  c.dest.y = (c.flip & SDL_FLIP_VERTICAL) ? whole.y + whole.h - y1 : whole.y + y0;
  c.dest.w = x1 - x0;
  c.dest.h = y1 - y0;
  c.pivot = {whole.x + whole.w * 0.5f - c.dest.x, whole.y + whole.h * 0.5f - c.dest.y};
  c.source = {part.x - inner.x, part.y - inner.y, part.w, part.h};
  return true;
}

void SceneRenderer::AddQuad(const Graphic& owner, int part, const CachedTexture& texture,
                            const SDL_Rect* source, const Rect& local, const Matrix2D& localToWorld,
                            const ScreenSpace& space, Color color) {
  Vector2 scale = localToWorld.ScaleFactors();
  float w = std::fabs(local.width * scale.x) * space.pixelsPerUnit();
  float h = std::fabs(local.height * scale.y) * space.pixelsPerUnit();
  if (w < 0.5f || h < 0.5f) return;
  Command c;
  c.kind = Command::Kind::Copy;
  c.owner = reinterpret_cast<std::uintptr_t>(&owner) + part;
  c.texture = texture;
  c.source = source ? *source : SDL_Rect{0, 0, texture.width, texture.height};
  Vector2 centre = space.ToScreen(localToWorld.MultiplyPoint(local.center()));
  c.dest = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  int flip = SDL_FLIP_NONE;
  if (scale.y * local.height < 0) flip |= SDL_FLIP_VERTICAL;
  if (local.width < 0) flip |= SDL_FLIP_HORIZONTAL;
  c.flip = static_cast<SDL_RendererFlip>(flip);
  c.color = Color8(color);
  // The world turns counter-clockwise with y up; SDL turns clockwise with y down.
  c.angle = -localToWorld.RotationDegrees();
  bool turned = c.angle != 0.0 || c.flip != SDL_FLIP_NONE;
  // A raster of the drawn size is copied pixel for pixel, whole pixels on whole pixels:
  // the fastest copy, and the sharpest.
  bool oneToOne = !turned && std::fabs(w - c.source.w) <= 0.5f && std::fabs(h - c.source.h) <= 0.5f;
  if (oneToOne) c.dest = {std::round(c.dest.x), std::round(c.dest.y), float(c.source.w), float(c.source.h)};
  c.clipExact = oneToOne;
  if (texture.trimmed() && !NarrowToTexture(texture, c)) return;  // nothing of the picture there
  // An opaque picture that is not turned needs no blending (a plain copy in software).
  bool opaque = !turned && c.color.a == 255 && texture.opaque;
  c.blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (turned) {
    // The turned rectangle lies within the circle about its centre through its farthest corner.
    float dx = std::max(std::fabs(c.dest.x - centre.x), std::fabs(c.dest.x + c.dest.w - centre.x));
    float dy = std::max(std::fabs(c.dest.y - centre.y), std::fabs(c.dest.y + c.dest.h - centre.y));
    float r = std::sqrt(dx * dx + dy * dy);
    c.bounds = OuterPixels(centre.x - r, centre.y - r, centre.x + r, centre.y + r);
  } else {
    c.bounds = OuterPixels(c.dest.x, c.dest.y, c.dest.x + c.dest.w, c.dest.y + c.dest.h);
    if (opaque)
      c.covers =
          oneToOne ? SDL_Rect{int(c.dest.x), int(c.dest.y), c.source.w, c.source.h} : InnerPixels(c.dest);
  }
  Push(std::move(c));
}

void SceneRenderer::AddFill(const Graphic& owner, const Rect& local, const Matrix2D& localToWorld,
                            const ScreenSpace& space, Color color) {
  Command c;
  c.owner = reinterpret_cast<std::uintptr_t>(&owner);
  c.color = Color8(color);
  if (std::fabs(localToWorld.b) < 1e-6f && std::fabs(localToWorld.c) < 1e-6f) {
    // Not turned: a plain rectangle fill, far cheaper than two triangles in software.
    Vector2 p0 = space.ToScreen(localToWorld.MultiplyPoint(local.min()));
    Vector2 p1 = space.ToScreen(localToWorld.MultiplyPoint(local.max()));
    c.kind = Command::Kind::Fill;
    c.dest = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
    c.blend = c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    c.bounds = OuterPixels(c.dest.x, c.dest.y, c.dest.x + c.dest.w, c.dest.y + c.dest.h);
    if (c.color.a == 255) c.covers = InnerPixels(c.dest);
    Push(std::move(c));
    return;
  }
  const Vector2 corners[4] = {{local.xMin(), local.yMin()},
                              {local.xMin(), local.yMax()},
                              {local.xMax(), local.yMax()},
                              {local.xMax(), local.yMin()}};
  c.kind = Command::Kind::Geometry;
  c.clipExact = false;
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vector2 corner : corners) {
    Vector2 p = space.ToScreen(localToWorld.MultiplyPoint(corner));
    lo = Vector2::Min(lo, p);
    hi = Vector2::Max(hi, p);
    c.vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c.color, SDL_FPoint{0, 0}});
  }
  c.indices = {0, 1, 2, 0, 2, 3};
  c.bounds = OuterPixels(lo.x, lo.y, hi.x, hi.y);
  Push(std::move(c));
}

void SceneRenderer::Push(Command command) {
  command.bounds = Intersection(command.bounds, screen_);
  if (Empty(command.bounds)) return;
  command.covers = Intersection(command.covers, screen_);
  command.Seal();
  commands_.push_back(std::move(command));
}

// --- what changed ---

void SceneRenderer::FindChanges() {
  previousIndex_.clear();
  for (int i = 0; i < static_cast<int>(previous_.size()); ++i) previousIndex_.emplace(previous_[i].owner, i);
  std::vector<bool> kept(previous_.size(), false);
  // A command met again after one that came later before has changed places in the order:
  // where the two overlap, the other now lies on the other side of it.
  int latest = -1;
  for (const Command& c : commands_) {
    auto it = previousIndex_.find(c.owner);
    if (it == previousIndex_.end() || kept[it->second]) {
      AddDirty(c.bounds);
      continue;
    }
    const Command& was = previous_[it->second];
    kept[it->second] = true;
    if (was.hash != c.hash || !Same(was.bounds, c.bounds)) {
      AddDirty(was.bounds);
      AddDirty(c.bounds);
    } else if (it->second < latest) {
      AddDirty(c.bounds);
    }
    latest = std::max(latest, it->second);
  }
  for (std::size_t i = 0; i < previous_.size(); ++i)
    if (!kept[i]) AddDirty(previous_[i].bounds);
}

void SceneRenderer::AddDirty(const SDL_Rect& rect) {
  SDL_Rect r = Intersection(rect, screen_);
  if (!Empty(r)) dirty_.push_back(r);
}

// Merges the rectangles to repaint where one would cost no more than two, and widens them
// over every command that must be painted whole.
void SceneRenderer::SettleDirty() {
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < dirty_.size(); ++i)
      for (std::size_t j = i + 1; j < dirty_.size(); ++j) {
        SDL_Rect u = Union(dirty_[i], dirty_[j]);
        if (Intersects(dirty_[i], dirty_[j]) || Area(u) <= Area(dirty_[i]) + Area(dirty_[j])) {
          dirty_[i] = u;
          dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(j));
          j = i;
          changed = true;
        }
      }
    for (const Command& c : commands_) {
      if (c.clipExact) continue;
      for (SDL_Rect& r : dirty_)
        if (Intersects(r, c.bounds) && !Contains(r, c.bounds)) {
          r = Union(r, c.bounds);
          changed = true;
        }
    }
  }
  long area = 0;
  for (const SDL_Rect& r : dirty_) area += Area(r);
  if (area * 2 > Area(screen_)) dirty_ = {screen_};
}

// --- painting ---

void SceneRenderer::Paint(const SDL_Rect& area) {
  SDL_RenderSetClipRect(renderer_, &area);
  std::size_t first = 0;
  bool covered = false;
  for (std::size_t i = commands_.size(); i-- > 0;) {
    if (Contains(commands_[i].covers, area)) {
      first = i;
      covered = true;
      break;
    }
  }
  if (!covered) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(kBackground.r), Byte(kBackground.g), Byte(kBackground.b), 255);
    SDL_RenderFillRect(renderer_, &area);
  }
  for (std::size_t i = first; i < commands_.size(); ++i)
    if (Intersects(commands_[i].bounds, area)) Execute(commands_[i]);
}

void SceneRenderer::Execute(const Command& c) {
  switch (c.kind) {
    case Command::Kind::Fill:
      SDL_SetRenderDrawBlendMode(renderer_, c.blend);
      SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderFillRectF(renderer_, &c.dest);
      break;
    case Command::Kind::Copy:
      SDL_SetTextureColorMod(c.texture.texture, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(c.texture.texture, c.color.a);
      SDL_SetTextureBlendMode(c.texture.texture, c.blend);
      if (c.angle == 0.0 && c.flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, c.texture.texture, &c.source,
                        &c.dest);  // the software renderer's fast path
      } else {
        SDL_RenderCopyExF(renderer_, c.texture.texture, &c.source, &c.dest, c.angle,
                          c.texture.trimmed() ? &c.pivot : nullptr, c.flip);
      }
      break;
    case Command::Kind::Geometry:
      if (c.texture) {
        SDL_SetTextureColorMod(c.texture.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture.texture, 255);
        SDL_SetTextureBlendMode(c.texture.texture, SDL_BLENDMODE_BLEND);
      }
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(renderer_, c.texture.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                         c.indices.data(), static_cast<int>(c.indices.size()));
      break;
  }
}

}  // namespace engine::sdl
