/*
 * Keeps a target point in step with an index into the path. Arrival, a wall hit and a new
 * direction kind all go through new_target_point, while loading or shifting the path goes through
 * start_directions.
 */
#pragma once
// Follows a list of points, looping or running once forward or backward.
#include <vector>

#include "game/entities/free_move.h"

class cPathMove : public cFreeMove {
public:
    void updatePos(b2Vec2 pos, float angle) override;
    void updateMove(float dt) override;
    void detectCollisenWall() override { new_target_point(); }
    int loadXML(cXmlNode* move) override;
    void correct_pos(b2Vec2 offsetPixels) override;
    void freeze(bool on) override { m_frozen = on; }
    void setTypeDirectionMove(eIdolMoveDirectionType kind) override;

    void start_directions();
    void new_target_point();

    eIdolMoveDirectionType m_kind = imdLoop;
    // May equal the path's size after start_directions, so clamp it before indexing.
    int m_index = 0;
    std::vector<b2Vec2> m_path;  // metres
    b2Vec2 m_direction{0, 0};
    bool m_frozen = false;

private:
    void aimAtTarget();
};
