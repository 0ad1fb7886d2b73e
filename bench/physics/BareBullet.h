/*
 * The constructor lays out a static height field and one-kilogram boxes in a Bullet world, Step
 * advances it and world() opens it to queries such as ray tests. Bullet keeps plain pointers to
 * the shapes, heights and bodies it is given, so the class owns them all for as long as the world
 * runs. The destructor detaches the bodies and the ground before the members go.
 */
#pragma once
// The same scenery in a bare Bullet world, configured as the engine configures
// its own (broadphase, solver, gravity, friction, sleeping), as the baseline.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "BenchScene.h"

namespace benchscene {

class BareBullet {
public:
    // heights_ is a copy of its own because the height field shape reads the samples in place and
    // never copies them.
    BareBullet(const Field& field, const std::vector<Box>& boxes) : heights_(field.Heights()) {
        world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
        world_->setGravity(btVector3(0, -9.81f, 0));
        world_->setForceUpdateAllAabbs(false);
        terrainShape_ = std::make_unique<btHeightfieldTerrainShape>(field.resolution, field.resolution, heights_.data(), 0.0f,
                                                                     1.0f, 1, false);
        terrainShape_->setLocalScaling(btVector3(field.step(), Field::kHeightRange, field.step()));
        terrain_.setCollisionShape(terrainShape_.get());
        // Bullet centres a height field on the middle of its range, so lifting it by 5 m puts
        // height 0 at y = 0. A sample of 0.3 lies at (0.3 - 0.5) * 10 + 5 = 3 m, as
        // Field::GroundAt says.
        terrain_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, Field::kHeightRange / 2, 0)));
        terrain_.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        terrain_.setFriction(0.6f);
        world_->addCollisionObject(&terrain_, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);

        // btBoxShape takes half extents, so the 0.6 m box is passed as 0.3.
        boxShape_ = std::make_unique<btBoxShape>(btVector3(kBoxSize, kBoxSize, kBoxSize) * 0.5f);
        btVector3 inertia;
        boxShape_->calculateLocalInertia(1.0f, inertia);
        for (const Box& b : boxes) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, boxShape_.get(), inertia);
            info.m_startWorldTransform.setOrigin(btVector3(b.x, b.y, b.z));
            info.m_friction = 0.6f;
            info.m_angularDamping = 0.0f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setSleepingThresholds(0.4f, 0.5f);
            world_->addRigidBody(body.get());
            bodies_.push_back(std::move(body));
        }
    }
    ~BareBullet() {
        for (auto& b : bodies_) world_->removeRigidBody(b.get());
        world_->removeCollisionObject(&terrain_);
    }

    // With 0 as the substep limit Bullet advances by exactly dt in one step, with no leftover time
    // carried over.
    void Step(float dt) { world_->stepSimulation(dt, 0, dt); }
    btDiscreteDynamicsWorld& world() { return *world_; }

private:
    std::vector<float> heights_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btHeightfieldTerrainShape> terrainShape_;
    btCollisionObject terrain_;
    std::unique_ptr<btBoxShape> boxShape_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

}  // namespace benchscene
