/*
 * Wraps a model under a new pivot and keeps its four textures (envuelve); pinta_capas then binds
 * them to layers 0 to 3, so envuelve must run first.
 */
#include "cuerpo.h"

void tcuerpo::envuelve(const std::shared_ptr<TMesh>& mesh, const std::shared_ptr<TTexture>& color,
                       const std::shared_ptr<TTexture>& rampa, tfalloff* caida,
                       const std::shared_ptr<TTexture>& esfera) {
    pivot = CreatePivot();
    obj = mesh;
    EntityParent(obj, pivot, 1);
    tex_color = color;
    tex_rampa_circulo = rampa;
    falloff = caida;
    tex_sphere = esfera;
}

void tcuerpo::pinta_capas() {
    EntityTexture(obj, tex_color, 0, 0);
    EntityTexture(obj, tex_sphere, 0, 1);
    // Reads through the stored falloff pointer, so envuelve must have been given a non-null one.
    EntityTexture(obj, falloff->falloff, 0, 2);
    EntityTexture(obj, tex_rampa_circulo, 0, 3);
}
