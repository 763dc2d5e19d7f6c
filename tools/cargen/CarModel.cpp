// Geometry of the demonstration car. The body is lofted: rings of points across the
// car, one ring per station along its length, shaped by side and plan outlines; the
// wheels are surfaces of revolution about their axles.
#include "tools/cargen/CarModel.h"

#include <algorithm>
#include <cmath>

#include "tools/cargen/Profile.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// Proportions, in design units (about 2.9 to the metre), before CAR_SCALE.
constexpr double BODY_FRONT = 6.5;
constexpr double BODY_REAR = -6.5;
constexpr double BODY_HALF_WIDTH = 2.62;
constexpr double WHEEL_RADIUS = 0.95;
constexpr double WHEEL_HALF_WIDTH = 0.37;
constexpr double WHEEL_TRACK = 2.2; // hub distance from the centre line
constexpr double FRONT_AXLE = 3.95;
constexpr double REAR_AXLE = -3.75;
constexpr double GROUND = -2.0;
constexpr double HUB_HEIGHT = GROUND + WHEEL_RADIUS;
constexpr double ARCH_RADIUS = 1.18;
constexpr int WHEEL_SEGMENTS = 32;

enum BodyMaterial : uint32_t { PAINT, GLASS, LIGHTS, TRIM, CHROME };
enum WheelMaterial : uint32_t { TYRE, RIM, RIM_LIP, WHEEL_INSIDE };

MeshMaterial Material(const std::string& name, double r, double g, double b, double power, double specular,
                      double emissive, const std::string& texture)
{
    MeshMaterial material;
    material.name = name;
    material.diffuse[0] = r;
    material.diffuse[1] = g;
    material.diffuse[2] = b;
    material.diffuse[3] = 1;
    material.power = power;
    for (double& channel : material.specular) {
        channel = specular;
    }
    material.emissive[0] = r * emissive;
    material.emissive[1] = g * emissive;
    material.emissive[2] = b * emissive;
    material.texture = texture;
    return material;
}

// Outline of the body along its length (z): plan half-width, top of the hood and deck,
// bottom of the sills.
const Profile halfWidth(
    {{-6.5, 2.30}, {-6.35, 2.48}, {-6.0, 2.57}, {-5.0, 2.62}, {3.0, 2.62}, {5.6, 2.55}, {6.2, 2.38}, {6.5, 2.15}});
const Profile deckTop({{-6.5, 0.80},
                       {-6.3, 0.95},
                       {-5.8, 1.02},
                       {-4.5, 1.05},
                       {-2.0, 1.05},
                       {1.5, 0.95},
                       {2.5, 0.85},
                       {4.0, 0.68},
                       {5.5, 0.50},
                       {6.2, 0.35},
                       {6.5, 0.18}});
const Profile sillBottom({{-6.5, -1.25}, {-6.2, -1.50}, {-5.8, -1.58}, {5.8, -1.58}, {6.2, -1.50}, {6.5, -1.30}});

// Side outline of the cabin: windshield from its base up to the roof, roof, rear window.
constexpr double WINDSHIELD_BASE = 2.0;
constexpr double ROOF_FRONT = 0.0;
constexpr double ROOF_REAR = -2.3;
constexpr double REAR_WINDOW_BASE = -4.9;
constexpr double CABIN_SINK = 0.2; // the cabin starts this far below the deck, hidden in the body
const Profile roofTop({{REAR_WINDOW_BASE, 1.05 - CABIN_SINK},
                       {-4.3, 1.45},
                       {-3.4, 1.85},
                       {ROOF_REAR, 2.02},
                       {-1.0, 2.08},
                       {ROOF_FRONT, 2.05},
                       {0.6, 1.85},
                       {1.3, 1.40},
                       {WINDSHIELD_BASE, 0.93 - CABIN_SINK}});

// Highest point of the wheel opening above the sill at z.
double ArchBottom(double z)
{
    double bottom = sillBottom(z);
    for (double axle : {FRONT_AXLE, REAR_AXLE}) {
        double d = z - axle;
        if (std::fabs(d) < ARCH_RADIUS) {
            bottom = std::max(bottom, HUB_HEIGHT + std::sqrt(ARCH_RADIUS * ARCH_RADIUS - d * d));
        }
    }
    return bottom;
}

// Stations along z: a regular spacing, closer near the ends, and the edges of the wheel
// openings so that each opening begins exactly where the sill leaves off.
std::vector<double> Stations(double from, double to, double step, const std::vector<double>& exact)
{
    std::vector<double> all = exact;
    int count = static_cast<int>(std::lround((to - from) / step));
    for (int i = 0; i <= count; ++i) {
        all.push_back(from + (to - from) * i / count);
    }
    std::sort(all.begin(), all.end());
    std::vector<double> kept;
    for (double z : all) {
        if (z < from || z > to) {
            continue;
        }
        bool isExact = z == from || z == to || std::find(exact.begin(), exact.end(), z) != exact.end();
        if (!kept.empty() && z - kept.back() < 0.06) {
            // Of two stations too close together, an exact one replaces a grid one.
            if (isExact) {
                kept.back() = z;
            }
            continue;
        }
        kept.push_back(z);
    }
    return kept;
}

// Texture coordinates of the paint: across the car from the sides (0) to the centre
// line (1), and along it from the rear (0) to the front (1).
void PaintUv(const Vec3& p, double& u, double& v)
{
    u = 1 - std::min(1.0, std::fabs(p.x) / BODY_HALF_WIDTH);
    v = (p.z - BODY_REAR) / (BODY_FRONT - BODY_REAR);
}

uint32_t PaintedVertex(MeshBuilder& mesh, const Vec3& p)
{
    double u, v;
    PaintUv(p, u, v);
    return mesh.AddVertex(p, u, v);
}

// A full ring from half a cross-section given from the bottom or base (first point)
// to the centre line (last point, x = 0): right half upward, then the left half back
// down, the centre points shared.
std::vector<uint32_t> MirroredRing(MeshBuilder& mesh, const std::vector<std::pair<double, double>>& half, double z,
                                   bool closed)
{
    std::vector<uint32_t> ring;
    size_t first = closed ? 1 : 0; // a closed ring starts on the centre line too
    if (closed) {
        ring.push_back(PaintedVertex(mesh, {0, half.front().second, z}));
    }
    for (size_t i = first; i + 1 < half.size(); ++i) {
        ring.push_back(PaintedVertex(mesh, {half[i].first, half[i].second, z}));
    }
    ring.push_back(PaintedVertex(mesh, {0, half.back().second, z}));
    for (size_t i = half.size() - 1; i-- > first;) {
        ring.push_back(PaintedVertex(mesh, {-half[i].first, half[i].second, z}));
    }
    return ring;
}

// The segment of a mirrored ring's right half that segment s of the full ring mirrors.
size_t HalfSegment(size_t segment, size_t halfSegments)
{
    return segment < halfSegments ? segment : 2 * halfSegments - 1 - segment;
}

// Lower body: sills, sides, hood, deck and the wheel openings.
void AddLowerBody(MeshBuilder& mesh)
{
    std::vector<double> stations =
        Stations(BODY_REAR, BODY_FRONT, 0.25,
                 {FRONT_AXLE - ARCH_RADIUS, FRONT_AXLE + ARCH_RADIUS, REAR_AXLE - ARCH_RADIUS, REAR_AXLE + ARCH_RADIUS,
                  -6.45, -6.4, -6.3, -6.15, 6.15, 6.3, 6.4, 6.45});
    // Half cross-section as (fraction of the half-width, fraction of the height).
    const std::pair<double, double> shape[] = {{0, 0},        {0.80, 0},    {0.96, 0.06}, {1.00, 0.25}, {1.00, 0.55},
                                               {0.985, 0.80}, {0.94, 0.93}, {0.84, 1.00}, {0.45, 1.00}, {0, 1.00}};
    const double crown[] = {0, 0, 0, 0, 0, 0, 0, 0, 0.075, 0.10};
    const size_t CREASE = 5; // points below it move up over the wheel openings
    std::vector<std::vector<uint32_t>> rings;
    std::vector<std::pair<double, double>> half;
    for (double z : stations) {
        double w = halfWidth(z), bottom = sillBottom(z), top = deckTop(z), height = top - bottom;
        half.clear();
        for (size_t i = 0; i < std::size(shape); ++i) {
            half.push_back({shape[i].first * w, bottom + shape[i].second * height + crown[i]});
        }
        double crease = half[CREASE].second;
        double opening = std::min(ArchBottom(z), crease - 0.15);
        for (size_t i = 0; i < CREASE; ++i) {
            half[i].second = opening + (half[i].second - bottom) * (crease - opening) / (crease - bottom);
        }
        rings.push_back(MirroredRing(mesh, half, z, true));
    }
    const size_t halfSegments = std::size(shape) - 1;
    mesh.JoinRings(rings, true,
                   [&](size_t, size_t segment) { return HalfSegment(segment, halfSegments) < 3 ? TRIM : PAINT; });

    // Flat end caps, fans from the middle of the end rings.
    for (bool front : {false, true}) {
        const std::vector<uint32_t>& ring = front ? rings.back() : rings.front();
        Vec3 normal{0, 0, front ? 1.0 : -1.0};
        Vec3 centre{0, 0, front ? BODY_FRONT : BODY_REAR};
        std::vector<uint32_t> capRing;
        for (uint32_t index : ring) {
            Vec3 p = mesh.Vertices()[index].position;
            centre.y += p.y / ring.size();
            capRing.push_back(mesh.AddVertex(p, normal, mesh.Vertices()[index].u, mesh.Vertices()[index].v));
        }
        double u, v;
        PaintUv(centre, u, v);
        uint32_t middle = mesh.AddVertex(centre, normal, u, v);
        for (size_t i = 0; i < capRing.size(); ++i) {
            uint32_t a = capRing[i], b = capRing[(i + 1) % capRing.size()];
            if (front) {
                mesh.AddTriangle(middle, a, b, PAINT);
            } else {
                mesh.AddTriangle(middle, b, a, PAINT);
            }
        }
    }
}

// Cabin: pillars, roof and the glass of windshield, side windows and rear window.
void AddCabin(MeshBuilder& mesh)
{
    std::vector<double> stations = Stations(REAR_WINDOW_BASE, WINDSHIELD_BASE, 0.2, {-0.95, -0.7, -3.6});
    const double baseHalfWidth = 2.25, roofHalfWidth = 1.78, crown = 0.06;
    std::vector<std::vector<uint32_t>> rings;
    for (double z : stations) {
        double base = deckTop(z) - CABIN_SINK;
        double height = std::max(0.0, roofTop(z) - base);
        double top = base + height;
        double cornerX = baseHalfWidth + (roofHalfWidth - baseHalfWidth) * 0.88;
        std::vector<std::pair<double, double>> half = {
            {baseHalfWidth, base},           {baseHalfWidth - 0.03, base + 0.22 * height},
            {cornerX, base + 0.86 * height}, {roofHalfWidth + 0.05, base + 0.965 * height},
            {roofHalfWidth - 0.25, top},     {0.5 * roofHalfWidth, top + 0.6 * crown * height / 1.2},
            {0, top + crown * height / 1.2},
        };
        rings.push_back(MirroredRing(mesh, half, z, false));
    }
    const size_t halfSegments = 6;
    mesh.JoinRings(rings, false, [&](size_t ring, size_t segment) {
        double z = (stations[ring] + stations[ring + 1]) / 2;
        size_t s = HalfSegment(segment, halfSegments);
        if (s == 1) {
            bool window = z > -3.6 && z < WINDSHIELD_BASE - 0.15;
            bool pillar = z > -0.95 && z < -0.7;
            return window && !pillar ? GLASS : PAINT;
        }
        if (s >= 4) {
            bool windshield = z > ROOF_FRONT + 0.15;
            bool rearWindow = z > REAR_WINDOW_BASE + 0.25 && z < ROOF_REAR - 0.35;
            return windshield || rearWindow ? GLASS : PAINT;
        }
        return PAINT;
    });
}

// A box whose faces all take the texture coordinates of one point.
void AddPlainBox(MeshBuilder& mesh, const Vec3& low, const Vec3& high, uint32_t material, double u = 0, double v = 0)
{
    mesh.AddBox(low, high, material, [&](int, int, double uv[2]) {
        uv[0] = u;
        uv[1] = v;
    });
}

// A lamp or plate: a box whose face toward +Z (front) or -Z (rear) shows the region
// (u0, v0)-(u1, v1) of the lights texture; its other faces take the region's corner.
void AddDecal(MeshBuilder& mesh, const Vec3& low, const Vec3& high, bool front, double u0, double v0, double u1,
              double v1)
{
    int shownFace = front ? 5 : 4;
    mesh.AddBox(low, high, LIGHTS, [&](int face, int corner, double uv[2]) {
        if (face != shownFace) {
            uv[0] = u0 + 0.01;
            uv[1] = v0 + 0.01;
            return;
        }
        uv[0] = (corner == 0 || corner == 3) ? u0 : u1;
        uv[1] = (corner == 0 || corner == 1) ? v0 : v1;
    });
}

// Lamps, grille, licence plate, mirrors, door handles and exhausts.
void AddDetails(MeshBuilder& mesh)
{
    for (double side : {-1.0, 1.0}) {
        // Boxes are given by their low and high corners; mirrored sides swap x.
        auto span = [side](double a, double b) {
            return std::pair{std::min(a * side, b * side), std::max(a * side, b * side)};
        };
        auto [hx0, hx1] = span(1.05, 1.95);
        // The texture's left half seen on the right headlight and mirrored on the left.
        double headU0 = side > 0 ? 0.5 : 0.0, headU1 = side > 0 ? 0.0 : 0.5;
        AddDecal(mesh, {hx0, -0.38, BODY_FRONT - 0.1}, {hx1, 0.0, BODY_FRONT + 0.05}, true, headU0, 0.0, headU1, 0.5);
        auto [tx0, tx1] = span(1.15, 2.05);
        double tailU0 = side > 0 ? 1.0 : 0.5, tailU1 = side > 0 ? 0.5 : 1.0;
        AddDecal(mesh, {tx0, 0.12, BODY_REAR - 0.05}, {tx1, 0.62, BODY_REAR + 0.1}, false, tailU0, 0.0, tailU1, 0.5);
        auto [mx0, mx1] = span(2.15, 2.85);
        AddPlainBox(mesh, {mx0, 1.02, 1.25}, {mx1, 1.36, 1.62}, PAINT, 0.0, 0.5);
        double doorSide = halfWidth(-0.75);
        auto [dx0, dx1] = span(doorSide - 0.05, doorSide + 0.04);
        AddPlainBox(mesh, {dx0, 0.42, -0.95}, {dx1, 0.52, -0.55}, CHROME);
        auto [ex0, ex1] = span(1.25, 1.6);
        AddPlainBox(mesh, {ex0, -1.46, BODY_REAR - 0.12}, {ex1, -1.30, BODY_REAR + 0.4}, CHROME);
    }
    AddPlainBox(mesh, {-0.85, -0.62, BODY_FRONT - 0.1}, {0.85, -0.04, BODY_FRONT + 0.03}, TRIM);
    for (int slat = 0; slat < 3; ++slat) {
        double y = -0.52 + slat * 0.19;
        AddPlainBox(mesh, {-0.8, y, BODY_FRONT + 0.03}, {0.8, y + 0.06, BODY_FRONT + 0.06}, CHROME);
    }
    AddDecal(mesh, {-0.75, -0.52, BODY_REAR - 0.04}, {0.75, -0.08, BODY_REAR + 0.1}, false, 0.0, 0.5, 1.0, 1.0);
}

// A bumper: a rounded band swept along the plan outline of one end of the body, from
// one side around the end to the other side.
void AddBumper(MeshBuilder& mesh, bool front, double bottom, double top, double sideStart)
{
    double end = front ? BODY_FRONT : BODY_REAR;
    // Path points with their outward directions, from the right side to the centre line:
    // the side outline, a turn on the spot at the corner (the band's offset rounds it)
    // and the straight end. The path lies inside the body and every offset of the band
    // is positive, so the turn at the corner sweeps no face backward.
    const double inset = 0.10;
    std::vector<std::pair<Vec3, Vec3>> path;
    auto sideNormal = [](double z) {
        double slope = (halfWidth(z + 0.01) - halfWidth(z - 0.01)) / 0.02;
        return Normalized({1, 0, -slope});
    };
    const int sideSteps = 10, cornerSteps = 5, acrossSteps = 5;
    for (int i = 0; i < sideSteps; ++i) {
        double z = sideStart + (end - sideStart) * i / sideSteps;
        Vec3 out = sideNormal(z);
        path.push_back({Vec3{halfWidth(z), 0, z} - out * inset, out});
    }
    Vec3 endNormal{0, 0, front ? 1.0 : -1.0};
    Vec3 corner = Vec3{halfWidth(end), 0, end} - sideNormal(end) * inset;
    for (int i = 0; i <= cornerSteps; ++i) {
        double t = static_cast<double>(i) / cornerSteps;
        path.push_back({corner, Normalized(sideNormal(end) * (1 - t) + endNormal * t)});
    }
    for (int i = 1; i <= acrossSteps; ++i) {
        path.push_back(
            {{corner.x * (1 - static_cast<double>(i) / acrossSteps), 0, end - endNormal.z * inset}, endNormal});
    }
    // The left half mirrors the right one, from the centre line back to the side.
    for (size_t i = path.size() - 1; i-- > 0;) {
        auto [p, out] = path[i];
        path.push_back({{-p.x, 0, p.z}, {-out.x, 0, out.z}});
    }
    // Profile across the band as (outward offset, height), from its top to its bottom.
    double middle = (bottom + top) / 2;
    std::vector<std::pair<double, double>> profile = {{0.01, top},    {0.16, top},           {0.23, top - 0.07},
                                                      {0.27, middle}, {0.23, bottom + 0.07}, {0.16, bottom},
                                                      {0.01, bottom}};
    // At the front the path runs forward along the right side, at the rear backward;
    // the profile runs the other way round at the front so that the quads face outward.
    if (front) {
        std::reverse(profile.begin(), profile.end());
    }
    std::vector<std::vector<uint32_t>> rings;
    for (auto& [p, out] : path) {
        std::vector<uint32_t> ring;
        for (auto [offset, y] : profile) {
            ring.push_back(mesh.AddVertex({p.x + out.x * offset, y, p.z + out.z * offset}, 0, 0));
        }
        rings.push_back(ring);
    }
    mesh.JoinRings(rings, false, [](size_t, size_t) { return TRIM; });
}

// Wheel of the right side: axle along X, the rim facing +X; hub at the origin.
MeshBuilder BuildWheel()
{
    MeshBuilder mesh;
    const double r = WHEEL_RADIUS, w = WHEEL_HALF_WIDTH;
    // Tyre profile (radius, x, texture v), from the inner bead over the tread to the outer bead.
    const double tyre[][3] = {{0.60 * r, -0.92 * w, 0.02}, {0.86 * r, -w, 0.04},      {0.97 * r, -0.90 * w, 0.08},
                              {r, -0.70 * w, 0.15},        {r, 0.70 * w, 0.85},       {0.97 * r, 0.90 * w, 0.92},
                              {0.86 * r, w, 0.96},         {0.60 * r, 0.92 * w, 0.98}};
    const size_t tyrePoints = std::size(tyre);
    std::vector<std::vector<uint32_t>> rings;
    // Rings in decreasing angle, so that the quads face outward.
    for (int s = WHEEL_SEGMENTS; s >= 0; --s) {
        double a = 2 * PI * s / WHEEL_SEGMENTS;
        std::vector<uint32_t> ring;
        for (size_t i = 0; i < tyrePoints; ++i) {
            double u = 0.5 * s / WHEEL_SEGMENTS; // the tread is the left half of the texture
            ring.push_back(
                mesh.AddVertex({tyre[i][1], tyre[i][0] * std::cos(a), tyre[i][0] * std::sin(a)}, u, tyre[i][2]));
        }
        rings.push_back(ring);
    }
    mesh.JoinRings(rings, false, [](size_t, size_t) { return TYRE; });

    // Rim: a chrome lip inside the outer bead, then the dished face showing the spokes
    // (the right half of the texture), and a dark disc closing the inner side.
    const double lipRadius = 0.56 * r, faceX = 0.62 * w, hubX = 0.74 * w;
    std::vector<std::vector<uint32_t>> lip(2);
    std::vector<uint32_t> face, inner;
    for (int s = 0; s < WHEEL_SEGMENTS; ++s) {
        double a = 2 * PI * s / WHEEL_SEGMENTS, c = std::cos(a), n = std::sin(a);
        lip[0].push_back(mesh.AddVertex({0.92 * w, 0.60 * r * c, 0.60 * r * n}, 0, 0));
        lip[1].push_back(mesh.AddVertex({faceX, lipRadius * c, lipRadius * n}, 0, 0));
        face.push_back(
            mesh.AddVertex({faceX, lipRadius * c, lipRadius * n}, {1, 0, 0}, 0.75 + 0.25 * n, 0.5 - 0.5 * c));
        inner.push_back(mesh.AddVertex({-0.92 * w, 0.60 * r * c, 0.60 * r * n}, {-1, 0, 0}, 0, 0));
    }
    mesh.JoinRings(lip, true, [](size_t, size_t) { return RIM_LIP; });
    uint32_t hub = mesh.AddVertex({hubX, 0, 0}, {1, 0, 0}, 0.75, 0.5);
    uint32_t back = mesh.AddVertex({-0.92 * w, 0, 0}, {-1, 0, 0}, 0, 0);
    for (int s = 0; s < WHEEL_SEGMENTS; ++s) {
        int t = (s + 1) % WHEEL_SEGMENTS;
        mesh.AddTriangle(hub, face[static_cast<size_t>(s)], face[static_cast<size_t>(t)], RIM);
        mesh.AddTriangle(back, inner[static_cast<size_t>(t)], inner[static_cast<size_t>(s)], WHEEL_INSIDE);
    }
    mesh.FinishNormals();
    return mesh;
}

std::vector<MeshMaterial> WheelMaterials(const std::string& suffix)
{
    return {
        Material("Tyre" + suffix, 0.9, 0.9, 0.9, 8, 0.1, 0, CAR_WHEEL_TEXTURE),
        Material("Rim" + suffix, 1.0, 1.0, 1.0, 40, 0.8, 0, CAR_WHEEL_TEXTURE),
        Material("RimLip" + suffix, 0.85, 0.86, 0.88, 60, 1.0, 0, ""),
        Material("WheelInside" + suffix, 0.08, 0.08, 0.08, 4, 0.0, 0, ""),
    };
}

ModelFrame WheelFrame(const std::string& corner, const Vec3& hub, bool left)
{
    ModelFrame wheel = TranslatedFrame("Wheel_" + corner, hub * CAR_SCALE);
    wheel.mesh = BuildWheel();
    wheel.mesh->Scale(CAR_SCALE);
    if (left) {
        wheel.mesh->MirrorX();
    }
    wheel.meshName = "WheelMesh_" + corner;
    wheel.materials = WheelMaterials("_" + corner);
    return wheel;
}

} // namespace

ModelFrame BuildCarModel()
{
    ModelFrame car;
    car.name = "Car";

    ModelFrame body;
    body.name = "Body";
    body.meshName = "BodyMesh";
    body.mesh.emplace();
    AddLowerBody(*body.mesh);
    AddCabin(*body.mesh);
    AddBumper(*body.mesh, true, -1.30, -0.80, 5.2);
    AddBumper(*body.mesh, false, -1.20, -0.70, -5.1);
    AddDetails(*body.mesh);
    body.mesh->FinishNormals();
    body.mesh->Scale(CAR_SCALE);
    body.materials = {
        Material("Paint", 1.0, 1.0, 1.0, 30, 0.7, 0.08, CAR_PAINT_TEXTURE),
        Material("Glass", 0.10, 0.14, 0.20, 80, 1.0, 0, ""),
        Material("Lights", 1.0, 1.0, 1.0, 20, 0.6, 0.35, CAR_LIGHTS_TEXTURE),
        Material("Trim", 0.10, 0.10, 0.11, 10, 0.2, 0, ""),
        Material("Chrome", 0.80, 0.82, 0.85, 60, 1.0, 0.1, ""),
    };
    car.children.push_back(std::move(body));

    for (bool left : {true, false}) {
        double x = left ? -WHEEL_TRACK : WHEEL_TRACK;
        std::string side = left ? "L" : "R";
        ModelFrame pivot = TranslatedFrame("Wheel_Pivot_F" + side, Vec3{x, HUB_HEIGHT, FRONT_AXLE} * CAR_SCALE);
        pivot.children.push_back(WheelFrame("F" + side, {0, 0, 0}, left));
        car.children.push_back(std::move(pivot));
    }
    for (bool left : {true, false}) {
        double x = left ? -WHEEL_TRACK : WHEEL_TRACK;
        car.children.push_back(WheelFrame(left ? "BL" : "BR", Vec3{x, HUB_HEIGHT, REAR_AXLE}, left));
    }
    return car;
}
