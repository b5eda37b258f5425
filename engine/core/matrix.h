// TMatrix: the 4 x 4 transform every entity carries as its world matrix.
// Row-vector convention: a point is (x, y, z, 1) x grid, rows 0..2 are the images
// of the axes and row 3 the translation. The grid goes to OpenGL unchanged.
#pragma once

class TMatrix {
  public:
    // grid[row][col], internal (right-handed, z negated) space. A new matrix is all
    // zero, not the identity: load or copy something into it before use.
    float grid[4][4] = {};

    int LoadIdentity();
    TMatrix Copy() const;
    int Overwrite(const TMatrix& other);
    // Transposed rotation and back-rotated translation: the true inverse only when
    // the upper 3 x 3 part is orthonormal (a scale is not undone).
    TMatrix Inverse() const;
    // M = other x M over columns 0..2; column 3 is left alone.
    int Multiply(const TMatrix& other);

    // Each of these multiplies the new transform in front (M = op x M), so it acts
    // in the matrix's own local frame, as glTranslatef, glScalef and glRotatef do.
    int Translate(float x, float y, float z);
    int Scale(float x, float y, float z);
    // Yaw, then pitch, then roll: on the identity this gives Rz x Rx x Ry, a local
    // point being rolled first, then pitched, then yawed.
    int Rotate(float rx, float ry, float rz);
    int RotatePitch(float a); // about x
    int RotateYaw(float a);   // about y
    int RotateRoll(float a);  // about z
};
