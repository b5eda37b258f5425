#include "core/matrix.h"

#include "core/degrees.h"

namespace {

// Turns rows a and b of m in their common plane by angle degrees, with c and s its
// cosine and sine: a <- c a + s b, b <- -s a + c b (entries 0..2).
void TurnRows(TMatrix& m, int a, int b, float angle) {
    const float c = static_cast<float>(CosDeg(angle));
    const float s = static_cast<float>(SinDeg(angle));
    for (int k = 0; k < 3; k++) {
        const float row_a = m.grid[a][k];
        const float row_b = m.grid[b][k];
        m.grid[a][k] = c * row_a + s * row_b;
        m.grid[b][k] = -s * row_a + c * row_b;
    }
}

} // namespace

int TMatrix::LoadIdentity() {
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++)
            grid[i][j] = (i == j) ? 1.0f : 0.0f;
    }
    return 0;
}

TMatrix TMatrix::Copy() const { return *this; }

int TMatrix::Overwrite(const TMatrix& other) {
    *this = other;
    return 0;
}

TMatrix TMatrix::Inverse() const {
    TMatrix inv;
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++)
            inv.grid[i][j] = grid[j][i];
    }
    inv.grid[3][3] = 1.0f;
    const float* t = grid[3];
    for (int i = 0; i < 3; i++) {
        inv.grid[3][i] = -(grid[i][0] * t[0] + grid[i][1] * t[1] + grid[i][2] * t[2]);
    }
    return inv;
}

int TMatrix::Multiply(const TMatrix& other) {
    const TMatrix old = *this;
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 3; j++) {
            float sum = 0.0f;
            for (int k = 0; k < 4; k++)
                sum += other.grid[i][k] * old.grid[k][j];
            grid[i][j] = sum;
        }
    }
    return 0;
}

int TMatrix::Translate(float x, float y, float z) {
    for (int k = 0; k < 3; k++) {
        grid[3][k] = x * grid[0][k] + y * grid[1][k] + z * grid[2][k] + grid[3][k];
    }
    return 0;
}

int TMatrix::Scale(float x, float y, float z) {
    for (int k = 0; k < 3; k++) {
        grid[0][k] *= x;
        grid[1][k] *= y;
        grid[2][k] *= z;
    }
    return 0;
}

int TMatrix::Rotate(float rx, float ry, float rz) {
    RotateYaw(ry);
    RotatePitch(rx);
    RotateRoll(rz);
    return 0;
}

int TMatrix::RotatePitch(float a) {
    TurnRows(*this, 1, 2, a);
    return 0;
}

// Row 0 <- c row0 - s row2 and row 2 <- s row0 + c row2: the turn of rows 2 and 0.
int TMatrix::RotateYaw(float a) {
    TurnRows(*this, 2, 0, a);
    return 0;
}

int TMatrix::RotateRoll(float a) {
    TurnRows(*this, 0, 1, a);
    return 0;
}
