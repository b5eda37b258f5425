// Math commands: forward to TVector.
#include "vantor.h"

#include "core/vector.h"

float VectorYaw(float x, float y, float z) { return TVector::VectorYaw(x, y, z); }

float VectorPitch(float x, float y, float z) { return TVector::VectorPitch(x, y, z); }
