// A material value: colour, alpha, shininess, blend mode, effect flags and up to
// eight texture layers with one animation frame. Entities and surfaces hold their
// own copies; the textures inside are shared.
#pragma once
#include <array>
#include <memory>
#include <string>

class TTexture;

class TBrush {
  public:
    static constexpr int max_layers = 8;

    int no_texs = 0; // one more than the highest layer index ever assigned
    std::string name;
    float red = 1.0f, green = 1.0f, blue = 1.0f; // 0..1
    float alpha = 1.0f;
    float shine = 0.0f;
    int blend = 0;     // BLEND_...: 0 defers to the surface's mode; unknown values leave it as is
    int fx = 0;        // FX_... bits
    int tex_frame = 0; // one frame for every layer
    std::array<std::shared_ptr<TTexture>, max_layers> tex;

    std::shared_ptr<TBrush> Copy() const; // every field, textures shared
    int FreeBrush();
    static std::shared_ptr<TBrush> CreateBrush(float red = 255, float green = 255,
                                               float blue = 255);
    static std::shared_ptr<TBrush> LoadBrush(const std::string& file, int flags = 1,
                                             float u_scale = 1, float v_scale = 1);
    int BrushColor(float red, float green, float blue);
    int BrushAlpha(float alpha);
    int BrushShininess(float shine);
    int BrushTexture(const std::shared_ptr<TTexture>& texture, int frame = 0, int index = 0);
    int BrushBlend(int blend);
    int BrushFX(int fx);
    static int CompareBrushes(const std::shared_ptr<TBrush>& a, const std::shared_ptr<TBrush>& b);
    static int CompareBrushes(const TBrush& a, const TBrush& b);

    // Painting a surface, mesh or entity: copies every field but tex_frame.
    void PaintFrom(const TBrush& source);
    // Whether a surface drawn with this brush goes with the transparent ones.
    bool IsTransparent() const;
};
