# Makes the small models the reader tests load, with Blender's own exporters:
#   blender -b --factory-startup --python tools/blender/export_test_models.py -- OUT_DIR
# prop.glb        a textured static prop (image packed in the file)
# character.glb   a skinned column on three bones with two actions, Bend and Twist
# hierarchy.gltf  three nested boxes with rotated nodes (+ hierarchy.bin)
# crate.obj       two objects in two materials (+ crate.mtl)
import math
import os
import sys

import bpy

out = sys.argv[sys.argv.index("--") + 1] if "--" in sys.argv else "."
os.makedirs(out, exist_ok=True)


def clear_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    for collection in (bpy.data.meshes, bpy.data.materials, bpy.data.images, bpy.data.actions,
                       bpy.data.armatures):
        for block in list(collection):
            collection.remove(block)


def material(name, colour, image=None):
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = colour
    if image is not None:
        tex = mat.node_tree.nodes.new("ShaderNodeTexImage")
        tex.image = image
        mat.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    return mat


def checker_image():
    # 8 x 8 checks, red and white, made here so that no file is needed.
    image = bpy.data.images.new("checker", 8, 8)
    pixels = []
    for y in range(8):
        for x in range(8):
            pixels += [1, 0, 0, 1] if (x + y) % 2 else [1, 1, 1, 1]
    image.pixels = pixels
    image.file_format = "PNG"
    image.pack()
    return image


def export_gltf(name, fmt, **options):
    bpy.ops.export_scene.gltf(filepath=os.path.join(out, name), export_format=fmt,
                              export_yup=True, **options)


def prop():
    clear_scene()
    bpy.ops.mesh.primitive_cylinder_add(vertices=12, radius=0.5, depth=1.5,
                                        location=(0, 0, 0.75))
    barrel = bpy.context.object
    barrel.name = "Barrel"
    barrel.data.materials.append(material("Painted", (1, 1, 1, 1), checker_image()))
    export_gltf("prop.glb", "GLB", export_texcoords=True, export_normals=True)


def hierarchy():
    clear_scene()
    boxes = []
    placements = [("Base", (0, 0, 0.5), (0, 0, 0)),
                  ("Arm", (0, 0, 1.5), (0, 0, 45)),
                  ("Hand", (0, 0, 1.0), (90, 0, 0))]
    for name, location, rotation in placements:
        bpy.ops.mesh.primitive_cube_add(size=0.5)
        box = bpy.context.object
        box.name = name
        if boxes:
            box.parent = boxes[-1]
        box.location = location
        box.rotation_euler = [math.radians(a) for a in rotation]
        boxes.append(box)
    export_gltf("hierarchy.gltf", "GLTF_SEPARATE")


def character():
    clear_scene()
    # A tube 3 high along Blender's z in seven rings of eight, so that the bones bend it.
    rings, sides = 7, 8
    verts = [(0.25 * math.cos(2 * math.pi * k / sides), 0.25 * math.sin(2 * math.pi * k / sides),
              0.5 * r) for r in range(rings) for k in range(sides)]
    faces = [(r * sides + k, r * sides + (k + 1) % sides, (r + 1) * sides + (k + 1) % sides,
              (r + 1) * sides + k) for r in range(rings - 1) for k in range(sides)]
    data = bpy.data.meshes.new("Body")
    data.from_pydata(verts, [], faces)
    body = bpy.data.objects.new("Body", data)
    bpy.context.scene.collection.objects.link(body)
    body.data.materials.append(material("Skin", (0.2, 0.6, 1.0, 1)))

    bpy.ops.object.armature_add(location=(0, 0, 0))
    rig = bpy.context.object
    rig.name = "Rig"
    bpy.ops.object.mode_set(mode="EDIT")
    bones = rig.data.edit_bones
    root = bones[0]
    root.name = "Hips"
    root.head, root.tail = (0, 0, 0), (0, 0, 1)
    spine = bones.new("Spine")
    spine.head, spine.tail, spine.parent = (0, 0, 1), (0, 0, 2), root
    spine.use_connect = True
    head = bones.new("Head")
    head.head, head.tail, head.parent = (0, 0, 2), (0, 0, 3), spine
    head.use_connect = True
    bpy.ops.object.mode_set(mode="OBJECT")

    body.select_set(True)
    rig.select_set(True)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.parent_set(type="ARMATURE_AUTO")

    scene = bpy.context.scene
    scene.render.fps = 24
    rig.animation_data_create()
    for name, axis in (("Bend", 0), ("Twist", 2)):
        action = bpy.data.actions.new(name)
        action.use_fake_user = True
        rig.animation_data.action = action
        for frame, angle in ((1, 0), (13, 45), (25, 0)):
            for bone_name in ("Spine", "Head"):
                pose = rig.pose.bones[bone_name]
                pose.rotation_mode = "XYZ"
                pose.rotation_euler = (0, 0, 0)
                pose.rotation_euler[axis] = math.radians(angle)
                pose.keyframe_insert("rotation_euler", frame=frame)
        track = rig.animation_data.nla_tracks.new()
        track.name = name
        track.strips.new(name, 1, action)
    rig.animation_data.action = None
    export_gltf("character.glb", "GLB", export_animations=True, export_skins=True,
                export_nla_strips=True, export_force_sampling=True)


def crate():
    clear_scene()
    bpy.ops.mesh.primitive_cube_add(size=1, location=(0, 0, 0.5))
    box = bpy.context.object
    box.name = "Crate"
    box.data.materials.append(material("Wood", (0.6, 0.4, 0.2, 1)))
    box.data.materials.append(material("Metal", (0.7, 0.7, 0.8, 1)))
    for polygon in box.data.polygons:
        polygon.material_index = 1 if polygon.normal.z > 0.5 else 0
    bpy.ops.mesh.primitive_plane_add(size=2, location=(2, 0, 0))
    bpy.context.object.name = "Floor"
    bpy.context.object.data.materials.append(bpy.data.materials["Metal"])
    bpy.ops.wm.obj_export(filepath=os.path.join(out, "crate.obj"), export_materials=True,
                          forward_axis="NEGATIVE_Z", up_axis="Y", export_uv=True,
                          export_normals=True)


prop()
hierarchy()
character()
crate()
