// Sprites and particles: one glowing sprite is copied into a fountain of sparks.
// Each spark is a camera-facing square with its own speed; gravity pulls it down
// and it fades out as it ages, drawn additively so overlaps brighten. Escape ends it.
#include <cmath>
#include <string>
#include <vector>

#include "painted_image.h"
#include "vantor.h"

namespace {

constexpr int SPARKS = 200;
constexpr int LIFE = 90; // frames

// White in the middle, fading to black at the rim.
std::string SparkImage() {
    return PaintImage("vantor_particles_spark.png", 32, 32, [](int x, int y, uint8_t* p) {
        const float fall = std::fmax(0.0f, 1.0f - std::hypot(x - 15.5f, y - 15.5f) / 16.0f);
        const auto v = static_cast<uint8_t>(255 * fall * fall);
        p[0] = v, p[1] = static_cast<uint8_t>(v * 0.8f), p[2] = static_cast<uint8_t>(v * 0.4f);
        p[3] = 255;
    });
}

struct Spark {
    EntityPtr sprite;
    float vx = 0, vy = 0, vz = 0;
    int age = 0;
};

void Launch(Spark& spark) {
    PositionEntity(spark.sprite, 0, 0, 0);
    spark.vx = static_cast<float>(Rnd(-0.03, 0.03));
    spark.vy = static_cast<float>(Rnd(0.12, 0.18));
    spark.vz = static_cast<float>(Rnd(-0.03, 0.03));
    spark.age = 0;
}

void Step(Spark& spark) {
    spark.vy -= 0.004f; // gravity
    TranslateEntity(spark.sprite, spark.vx, spark.vy, spark.vz);
    EntityAlpha(spark.sprite, 1.0f - static_cast<float>(spark.age) / LIFE);
    if (++spark.age >= LIFE) Launch(spark);
}

} // namespace

int main() {
    AppTitle("Vantor: sprites and particles");
    if (Graphics3D(800, 600, 0, 2, 60) != 0) return 1;
    auto cam = CreateCamera();
    PositionEntity(cam, 0, 1.5f, -6);
    CameraClsColor(cam, 5, 5, 15);

    auto spark = LoadSprite(SparkImage()); // colour only: drawn additively
    ScaleSprite(spark, 0.15f, 0.15f);
    HideEntity(spark);

    std::vector<Spark> sparks(SPARKS);
    for (int i = 0; i < SPARKS; ++i) {
        sparks[i].sprite = CopyEntity(spark);
        Launch(sparks[i]);
        sparks[i].age = i * LIFE / SPARKS; // start spread out, not all at once
    }

    while (!KeyHit(KEY_ESCAPE) && !QuitRequested()) {
        for (auto& s : sparks)
            Step(s);
        RenderWorld();
        Flip(-1);
    }
    return 0;
}
