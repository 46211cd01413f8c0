#include "engine/core/math.h"

#include <cmath>
#include <ostream>

namespace engine {

Matrix2D Matrix2D::TRS(Vector2 t, float degrees, Vector2 s) {
  float rad = degrees * 3.14159265358979f / 180.0f;
  float cs = std::cos(rad), sn = std::sin(rad);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Matrix2D Matrix2D::Inverse() const {
  float det = Determinant();
  if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
  float id = 1.0f / det;
  return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

float Matrix2D::RotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }

Vector2 Matrix2D::ScaleFactors() const {
  float sx = std::sqrt(a * a + b * b);
  float sy = std::sqrt(c * c + d * d);
  return {sx, Determinant() < 0 ? -sy : sy};
}

std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << "(" << v.x << ", " << v.y << ")"; }

std::ostream& operator<<(std::ostream& os, Vector3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ")";
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
