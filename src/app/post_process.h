#pragma once

class Shader;

/// The off-screen target every frame is drawn into, and the screen pass that outlines it.
///
/// The off-screen image has the window framebuffer's size, pixel for pixel: `resize` follows the
/// window, so the outline pass reads the picture at the window's own texel size.
class PostProcess {
public:
    unsigned int framebuffer = 0;
    unsigned int colorTexture = 0;  ///< RGB, linear filtering
    unsigned int depthStencil = 0;  ///< DEPTH24_STENCIL8 renderbuffer
    unsigned int quadVAO = 0;
    unsigned int quadVBO = 0;

    /// Creates the off-screen framebuffer of `width` x `height` pixels and the screen quad.
    /// An incomplete framebuffer is reported and otherwise ignored.
    void setup(unsigned int width, unsigned int height);

    /// Gives the off-screen image and its depth-stencil buffer `width` x `height` pixels; the
    /// same size again costs nothing.
    void resize(unsigned int width, unsigned int height);
    unsigned int width() const { return width_; }
    unsigned int height() const { return height_; }

    /// Binds the off-screen target, sets its viewport, turns depth testing on and clears
    /// colour and depth to the sky colour.
    void beginFirstPass() const;

    /// Draws the off-screen image through `edgeShader` over the whole window framebuffer
    /// (`windowWidth` x `windowHeight` pixels).
    void finalPass(const Shader& edgeShader, int windowWidth, int windowHeight) const;

    /// Deletes everything `setup` made: the framebuffer, its colour texture and depth-stencil
    /// buffer, and the screen quad's vertex array and buffer. Safe to call twice.
    void release();

private:
    unsigned int width_ = 0;
    unsigned int height_ = 0;
};
