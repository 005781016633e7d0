// Starts SDL's event queue, passes an event through it and fills a software surface.
#include <SDL.h>
#include <stdio.h>

// Checks the event queue first, then surface filling, and returns 1 at the first failure. Only the
// events subsystem is started, so no display is needed.
int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        printf("SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Event sent = {0};
    sent.type = SDL_USEREVENT;
    sent.user.code = 42;
    SDL_Event received;
    if (SDL_PushEvent(&sent) != 1 || !SDL_PollEvent(&received) || received.type != SDL_USEREVENT ||
        received.user.code != 42) {
        printf("the event did not come back: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    // A row is 4 pixels of 4 bytes, so index 5 is the second pixel of the second row, which shows
    // the fill got past the first row.
    if (!surface || SDL_FillRect(surface, NULL, 0xff00ff00u) != 0 ||
        ((Uint32*)surface->pixels)[5] != 0xff00ff00u) {
        printf("the surface fill failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FreeSurface(surface);
    SDL_Quit();
    printf("ok\n");
    return 0;
}
